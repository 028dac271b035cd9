// Tests of the windows under a larger desktop font: every control of the main window, the About
// box and the file dialog stays inside its window with its text whole, and the template dialogs
// grow with the font.
#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <tuple>

#include "app_test_support.h"
#include "control_library.h"
#include "win_styles.h"

namespace {

struct FontRow {
  const char* Name;
  int Points;  // the desktop's general font; 0 keeps the one Qt picks with no desktop settings
};

void PrintTo(const FontRow& row, std::ostream* out) {
  *out << row.Name;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassName(window, name, sizeof name);
  return name;
}

// The text as a static shows it: no "&" of a mnemonic, no CR, no line end after the last line.
std::string ShownText(HWND window) {
  char text[1024] = {};
  GetWindowText(window, text, sizeof text);
  std::string shown;
  for (const char* c = text; *c; ++c) {
    if ((*c == '&' && c[1] != '&') || *c == '\r') continue;
    shown += *c;
  }
  while (!shown.empty() && shown.back() == '\n') shown.pop_back();
  return shown;
}

// What of each control the window cuts off or hides: its rectangle beyond the window's, or its
// text beyond its own rectangle. Empty when all is whole.
std::vector<std::string> ClippedControls(QWidget* window) {
  std::vector<std::string> clipped;
  for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    HWND control = FindWindowOfWidget(child);
    if (!control || !child->isVisibleTo(window)) continue;
    std::string name = ClassOf(control) + " " + std::to_string(GetDlgCtrlID(control));
    if (!window->rect().contains(child->geometry())) {
      clipped.push_back(name + " lies outside its window");
      continue;
    }
    QFontMetrics metrics(child->font());
    std::string className = ClassOf(control);
    std::string text = ShownText(control);
    // An icon takes its own size; a path is cut to its room on purpose, "..." showing where.
    DWORD style = StyleOf(control);
    if (className == "Static" &&
        ((style & SS_TYPEMASK) == SS_ICON || (style & SS_PATHELLIPSIS) == SS_PATHELLIPSIS)) {
      continue;
    }
    QRect room = child->rect();
    if (className == "Edit" || className == "ListBox") {
      if (metrics.height() > room.height()) clipped.push_back(name + ": a line is too high");
    } else if (!text.empty() && (className == "Static" || className == "Button")) {
      // Static text wraps at its width, so only its height can run out; a button's line cannot.
      QString shown = QString::fromUtf8(text.c_str());
      int flags = className == "Static" ? Qt::TextWordWrap : 0;
      QRect needed =
          metrics.boundingRect(QRect(0, 0, room.width(), 100000), flags | Qt::AlignLeft, shown);
      // A font of a fractional pixel size measures up to one pixel more than its rounded line
      // height, which the control's height counts in; that pixel is blank below descenders.
      if (needed.width() > room.width() || needed.height() > room.height() + 1) {
        clipped.push_back(name + ": \"" + text + "\" needs " + std::to_string(needed.width()) +
                          "x" + std::to_string(needed.height()) + " in " +
                          std::to_string(room.width()) + "x" + std::to_string(room.height()));
      }
    }
  }
  return clipped;
}

class DesktopFont : public BlokkaTest, public testing::WithParamInterface<FontRow> {
 protected:
  void SetUp() override {
    Saved = QApplication::font();
    if (GetParam().Points > 0) {
      QFont font = Saved;
      font.setPointSize(GetParam().Points);
      QApplication::setFont(font);
    }
    BlokkaTest::SetUp();
  }
  void TearDown() override {
    BlokkaTest::TearDown();
    QApplication::setFont(Saved);
  }
  QFont Saved;
};

TEST_P(DesktopFont, every_window_shows_each_control_whole) {
  Start(At("notes.txt"));
  EXPECT_EQ(ClippedControls(GetWindowWidget(Window)), std::vector<std::string>{}) << "main window";
  for (int command : {IDC_ABOUT, IDC_BROWSE}) {
    std::vector<std::string> clipped{"never shown"};
    ModalAnswerer answerer;
    answerer.Then([&](QWidget* box) {
      clipped = ClippedControls(box);
      QTest::keyClick(box, Qt::Key_Escape);
    });
    Click(command);
    EXPECT_EQ(answerer.Answered, 1);
    EXPECT_EQ(clipped, std::vector<std::string>{}) << "the window of command " << command;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopFont,
                         testing::Values(FontRow{"default", 0}, FontRow{"points_14", 14},
                                         FontRow{"points_18", 18}),
                         [](const testing::TestParamInfo<FontRow>& row) {
                           return std::string(row.param.Name);
                         });

// The sizes of the main window and the About box in pixels, under the current desktop font.
struct TemplateSizes {
  QSize Main;
  QSize About;
};

class DesktopFontGrowth : public BlokkaTest {
 protected:
  TemplateSizes Measure() {
    TemplateSizes sizes;
    Start(At("notes.txt"));
    sizes.Main = GetWindowWidget(Window)->size();
    ModalAnswerer answerer;
    answerer.Then([&](QWidget* box) {
      sizes.About = box->size();
      QTest::keyClick(box, Qt::Key_Escape);
    });
    Click(IDC_ABOUT);
    App.reset();
    return sizes;
  }
};

TEST_F(DesktopFontGrowth, template_windows_grow_in_proportion_to_the_desktop_font) {
  QFont saved = QApplication::font();
  ASSERT_EQ(saved.pointSize(), 9) << "Qt's general font with no desktop settings";
  TemplateSizes normal = Measure();
  QFont doubled = saved;
  doubled.setPointSize(18);
  QApplication::setFont(doubled);
  TemplateSizes large = Measure();
  QApplication::setFont(saved);
  for (auto [name, before, after] : {std::tuple{"main", normal.Main, large.Main},
                                     std::tuple{"about", normal.About, large.About}}) {
    // The font's pixel size doubles; dialog units round its average letter width to whole
    // pixels (6.6 to 7 at 12 pixels), so widths grow by twice that within a rounding.
    EXPECT_NEAR(after.width() / double(before.width()), 2.0, 0.15) << name << " width";
    EXPECT_NEAR(after.height() / double(before.height()), 2.0, 0.08) << name << " height";
  }
}

}  // namespace
