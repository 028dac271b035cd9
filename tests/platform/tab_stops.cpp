// The tab-order check that the template, keyboard, library and program tests share.
// Keeps nothing.
#include "tab_stops.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>

#include "win_styles.h"
#include "window_test_support.h"

std::vector<int> TemplateTabStops(const DialogTemplate& dialog) {
  std::vector<int> stops;
  for (const ControlTemplate& control : dialog.Controls) {
    if (control.Style & WS_TABSTOP) stops.push_back(control.Id);
  }
  return stops;
}

namespace {

// The ids that have the focus before and after each press of the key.
std::vector<int> VisitedIds(std::size_t presses, Qt::KeyboardModifiers modifiers) {
  std::vector<int> visited{FocusedId()};
  for (std::size_t i = 0; i < presses; ++i) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) break;
    QTest::keyClick(focus, Qt::Key_Tab, modifiers);
    visited.push_back(FocusedId());
  }
  return visited;
}

}  // namespace

void ExpectTabOrder(HWND dialog, std::span<const int> stops) {
  if (stops.empty()) {
    ADD_FAILURE() << "no tab stops to visit";
    return;
  }
  SetFocus(GetDlgItem(dialog, stops.front()));
  std::vector<int> expected(stops.begin(), stops.end());
  expected.push_back(stops.front());
  EXPECT_EQ(VisitedIds(stops.size(), Qt::NoModifier), expected) << "Tab";
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(VisitedIds(stops.size(), Qt::ShiftModifier), expected) << "Shift+Tab";
}
