#pragma once
// A small scene of engine widgets (card, label, button) used to check the
// window, input and idle behaviour by hand and in whole-process measurements:
// `nonogram --scene WidgetDemo`.
void RegisterWidgetDemoScene();
