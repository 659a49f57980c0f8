/*
 * Finds the static method that belongs to an Ease number by walking a table built at compile time,
 * and returns it wrapped in the class's Function type. Each easing class gets its own instance of
 * the table, so a class that lacks one of the methods in the main table fails to compile instead
 * of failing at lookup. The elastic curves sit in a second table that exists only for classes that
 * number them.
 */
#pragma once
// A curve by its number, for the scalar and the vector easing classes alike:
// both number and name their curves the same way (the vector one stops
// before the elastic curves), so one table serves both.
namespace easing_lookup {

// The curve numbered `ease`, or its rate of change; an empty function for a
// number outside the enumeration.
template <typename Easing>
typename Easing::Function Find(typename Easing::Ease ease, bool derivative) {
  using E = typename Easing::Ease;
  using Curve = decltype(&Easing::Linear);
  struct Row {
    E ease;
    // Curve is a plain function pointer because the methods are static; each method listed below
    // must match its signature exactly.
    Curve curve, rate;
  };
  // Rows are matched by their ease field, not by position, so their order is free.
  static constexpr Row ROWS[] = {
      {E::EaseInQuad, Easing::EaseInQuad, Easing::EaseInQuadD},
      {E::EaseOutQuad, Easing::EaseOutQuad, Easing::EaseOutQuadD},
      {E::EaseInOutQuad, Easing::EaseInOutQuad, Easing::EaseInOutQuadD},
      {E::EaseInCubic, Easing::EaseInCubic, Easing::EaseInCubicD},
      {E::EaseOutCubic, Easing::EaseOutCubic, Easing::EaseOutCubicD},
      {E::EaseInOutCubic, Easing::EaseInOutCubic, Easing::EaseInOutCubicD},
      {E::EaseInQuart, Easing::EaseInQuart, Easing::EaseInQuartD},
      {E::EaseOutQuart, Easing::EaseOutQuart, Easing::EaseOutQuartD},
      {E::EaseInOutQuart, Easing::EaseInOutQuart, Easing::EaseInOutQuartD},
      {E::EaseInQuint, Easing::EaseInQuint, Easing::EaseInQuintD},
      {E::EaseOutQuint, Easing::EaseOutQuint, Easing::EaseOutQuintD},
      {E::EaseInOutQuint, Easing::EaseInOutQuint, Easing::EaseInOutQuintD},
      {E::EaseInSine, Easing::EaseInSine, Easing::EaseInSineD},
      {E::EaseOutSine, Easing::EaseOutSine, Easing::EaseOutSineD},
      {E::EaseInOutSine, Easing::EaseInOutSine, Easing::EaseInOutSineD},
      {E::EaseInExpo, Easing::EaseInExpo, Easing::EaseInExpoD},
      {E::EaseOutExpo, Easing::EaseOutExpo, Easing::EaseOutExpoD},
      {E::EaseInOutExpo, Easing::EaseInOutExpo, Easing::EaseInOutExpoD},
      {E::EaseInCirc, Easing::EaseInCirc, Easing::EaseInCircD},
      {E::EaseOutCirc, Easing::EaseOutCirc, Easing::EaseOutCircD},
      {E::EaseInOutCirc, Easing::EaseInOutCirc, Easing::EaseInOutCircD},
      {E::Linear, Easing::Linear, Easing::LinearD},
      {E::Spring, Easing::Spring, Easing::SpringD},
      {E::EaseInBounce, Easing::EaseInBounce, Easing::EaseInBounceD},
      {E::EaseOutBounce, Easing::EaseOutBounce, Easing::EaseOutBounceD},
      {E::EaseInOutBounce, Easing::EaseInOutBounce, Easing::EaseInOutBounceD},
      {E::EaseInBack, Easing::EaseInBack, Easing::EaseInBackD},
      {E::EaseOutBack, Easing::EaseOutBack, Easing::EaseOutBackD},
      {E::EaseInOutBack, Easing::EaseInOutBack, Easing::EaseInOutBackD},
  };
  // EaseOutCubic with derivative set stops at the fifth row and returns EaseOutCubicD.
  for (const Row& row : ROWS)
    if (row.ease == ease) return derivative ? row.rate : row.curve;
  // The test depends on the template argument, so for a class without EaseInElastic it is false
  // and the block is discarded. An ordinary if would still have to compile the names inside.
  if constexpr (requires { E::EaseInElastic; }) {
    static constexpr Row ELASTIC[] = {
        {E::EaseInElastic, Easing::EaseInElastic, Easing::EaseInElasticD},
        {E::EaseOutElastic, Easing::EaseOutElastic, Easing::EaseOutElasticD},
        {E::EaseInOutElastic, Easing::EaseInOutElastic, Easing::EaseInOutElasticD},
    };
    for (const Row& row : ELASTIC)
      if (row.ease == ease) return derivative ? row.rate : row.curve;
  }
  return {};
}

}  // namespace easing_lookup
