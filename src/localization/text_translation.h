#pragma once
// Sits beside a label and writes the text of its id into it each time it is
// enabled, switching the label's font when the language names one. Screens
// that put numbers into a translated text wait for OnFinishTranslation (or
// check finishedTranslation), read Text(), fill the marks and SetText back.
//
// While enabled it also follows the player's language choice: a change of
// language translates it again (and raises OnFinishTranslation again, so
// filled-in values are filled anew).
//
// A missing id leaves the label's own text; a development build also turns
// the label magenta so the gap shows.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/label.h"

class TextTranslation : public engine::Component {
 public:
  // Our engine has one label widget for plain and rich text; the type only
  // says which of the two fields is the target.
  enum class Type { Text = 0, RichText = 1 };

  Type type = Type::Text;
  engine::Ref<engine::Label> textComponent;
  engine::Ref<engine::Label> richTextComponent;
  std::string id;

  engine::Event<> OnFinishTranslation;
  bool finishedTranslation = false;

  TextTranslation() = default;
  explicit TextTranslation(std::string id) : id(std::move(id)) {}

  // The id in lower case, as the table keeps it.
  std::string Id() const;
  void SetId(std::string value) { id = std::move(value); }
  // The target label's text (the plain one first), or the empty text.
  std::string Text() const;

  void Translate();
  void OnFinishTranslating();
  // Writes into every target label present, without translating.
  void SetText(std::string_view text);

  std::string DebugText() const override { return Id(); }

 protected:
  // Without targets set, picks up the label on the same node.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { languageChanged_.Reset(); }

 private:
  engine::Event<>::Subscription languageChanged_;
  // The label's own font, back when a language names none.
  std::string authoredFont_;
  bool haveAuthoredFont_ = false;
};
