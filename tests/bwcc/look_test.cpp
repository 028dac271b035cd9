// Tests of the library's look on grabbed pictures: frame bevels, fields that merge with their
// frames, the chiselled face, pressed, default and disabled buttons, the progress bar's thumb.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QtMath>
#include <utility>

#include "bwcc.h"
#include "bwcc_test_support.h"

namespace {

HWND CreateLibraryDialog(LPCSTR templateName) {
  BorRegister();
  return BorCreateDialog(GetModuleInstance(), templateName, nullptr, nullptr, 0);
}

struct FrameRow {
  const char* Name;
  LPCSTR Template;
  int Index;  // among the dialog's frames, in template order
  bool Raised;
};

void PrintTo(const FrameRow& row, std::ostream* out) {
  *out << row.Name;
}

class FrameBevels : public WindowTest, public testing::WithParamInterface<FrameRow> {};

// Light falls from the top left: a recessed frame is dark along its top and left and light
// along its bottom and right, a raised one the other way round.
TEST_P(FrameBevels, are_lit_from_the_top_left) {
  ProcedureLog log;
  HWND dialog =
      GetParam().Template ? CreateLibraryDialog(GetParam().Template) : CreateMainDialog(log);
  ASSERT_NE(dialog, nullptr);
  HWND frame = FramesOf(dialog).at(static_cast<std::size_t>(GetParam().Index));
  QImage picture = GrabDialog(dialog);
  int w = GetWindowWidget(frame)->width();
  int h = GetWindowWidget(frame)->height();
  for (int depth = 0; depth < 2; ++depth) {
    int top = LightnessAt(picture, frame, {w / 2, depth});
    int bottom = LightnessAt(picture, frame, {w / 2, h - 1 - depth});
    int left = LightnessAt(picture, frame, {depth, h / 2});
    int right = LightnessAt(picture, frame, {w - 1 - depth, h / 2});
    if (GetParam().Raised) {
      EXPECT_GT(top, bottom) << "ring " << depth;
      EXPECT_GT(left, right) << "ring " << depth;
    } else {
      EXPECT_LT(top, bottom) << "ring " << depth;
      EXPECT_LT(left, right) << "ring " << depth;
    }
  }
  DestroyWindow(dialog);
}

INSTANTIATE_TEST_SUITE_P(
    Bwcc, FrameBevels,
    testing::Values(FrameRow{"main_panel", nullptr, 0, true},
                    FrameRow{"main_input_frame", nullptr, 1, false},
                    FrameRow{"main_output_frame", nullptr, 2, false},
                    FrameRow{"about_panel", "ABOUT_BLOKKA", 0, true},
                    FrameRow{"file_name_frame", MAKEINTRESOURCE(IDD_FILE_OPEN), 0, false},
                    FrameRow{"file_open_panel", MAKEINTRESOURCE(IDD_FILE_OPEN), 1, true}),
    [](const testing::TestParamInfo<FrameRow>& row) { return row.param.Name; });

class MainDialogLook : public WindowTest {
 protected:
  void SetUp() override {
    Dialog = CreateMainDialog(Log);
    ASSERT_NE(Dialog, nullptr);
  }
  void TearDown() override {
    DestroyWindow(Dialog);
    WindowTest::TearDown();
  }
  // The lightness of a button's face just inside its outline, in the middle of its top.
  int TopOfFace(int id, int below) {
    HWND button = GetDlgItem(Dialog, id);
    return LightnessAt(GrabDialog(Dialog), button, {GetWindowWidget(button)->width() / 2, below});
  }

  ProcedureLog Log;
  HWND Dialog = nullptr;
};

TEST_F(MainDialogLook, face_is_grey_with_a_chiselled_groove_whatever_the_class_background) {
  QImage picture = GrabDialog(Dialog);
  QColor face(picture.pixel(1, picture.height() / 2));
  EXPECT_EQ(face.saturation(), 0);
  EXPECT_GT(face.lightness(), 128);
  EXPECT_LT(face.lightness(), 240) << "the class's white window background shows";
  QColor grooveShadow(picture.pixel(3, picture.height() / 2));
  QColor grooveLight(picture.pixel(4, picture.height() / 2));
  EXPECT_LT(grooveShadow.lightness(), face.lightness());
  EXPECT_GT(grooveLight.lightness(), face.lightness());
}

TEST_F(MainDialogLook, borderless_field_and_the_inside_of_its_frame_are_one_white_well) {
  SetDlgItemText(Dialog, IDC_INPUT, "");
  QImage picture = GrabDialog(Dialog);
  for (int id : {IDC_INPUT, IDC_OUTPUT}) {
    HWND edit = GetDlgItem(Dialog, id);
    HWND frame = GetDlgItem(Dialog, id == IDC_INPUT ? IDC_INPUT_FRAME : IDC_OUTPUT_FRAME);
    QRect field = GetWindowWidget(edit)->geometry();
    QRect well = GetWindowWidget(frame)->geometry();
    ASSERT_TRUE(well.contains(field)) << "the field " << id << " sits in its frame";
    // Between the frame's bevel and the field, and the field's own corner: both white.
    EXPECT_EQ(LightnessAt(picture, frame, {3, well.height() / 2}), 255) << id;
    EXPECT_EQ(LightnessAt(picture, edit, {0, 0}), 255) << id << " draws no border";
    EXPECT_EQ(LightnessAt(picture, edit, {field.width() - 1, field.height() - 1}), 255) << id;
  }
}

TEST_F(MainDialogLook, button_shows_pressed_while_bm_setstate_holds_it) {
  int released = TopOfFace(IDC_BROWSE, 1);
  SendDlgItemMessage(Dialog, IDC_BROWSE, BM_SETSTATE, TRUE, 0);
  int pressed = TopOfFace(IDC_BROWSE, 1);
  SendDlgItemMessage(Dialog, IDC_BROWSE, BM_SETSTATE, FALSE, 0);
  EXPECT_LT(pressed, released) << "the lit top edge turns to shadow";
  EXPECT_EQ(TopOfFace(IDC_BROWSE, 1), released);
}

TEST_F(MainDialogLook, button_shows_pressed_while_the_mouse_holds_it) {
  QWidget* browse = WidgetOf(Dialog, IDC_BROWSE);
  // The press gives the button the focus and the default's doubled outline: it has them
  // before, so that only the press changes the face inside the outline.
  SetFocus(GetDlgItem(Dialog, IDC_BROWSE));
  QCoreApplication::processEvents();
  ASSERT_EQ(TopOfFace(IDC_BROWSE, 1), 0);
  int released = TopOfFace(IDC_BROWSE, 2);
  QTest::mousePress(browse, Qt::LeftButton);
  int pressed = TopOfFace(IDC_BROWSE, 2);
  QTest::mouseRelease(browse, Qt::LeftButton);
  EXPECT_LT(pressed, released);
  EXPECT_EQ(TopOfFace(IDC_BROWSE, 2), released);
  EXPECT_EQ(Log.Commands.back(), (Notification{IDC_BROWSE, BN_CLICKED}));
}

TEST_F(MainDialogLook, default_button_has_a_doubled_outline) {
  EXPECT_EQ(TopOfFace(IDOK, 0), 0);
  EXPECT_EQ(TopOfFace(IDOK, 1), 0) << "Ok is the default button";
  EXPECT_EQ(TopOfFace(IDC_BROWSE, 0), 0);
  EXPECT_GT(TopOfFace(IDC_BROWSE, 1), 128) << "Browse is not";
}

struct RatioRow {
  const char* Name;
  qreal Ratio;  // device pixels to the pixel
  int Line;     // device pixels of each bevel line
};

void PrintTo(const RatioRow& row, std::ostream* out) {
  *out << row.Name;
}

class ButtonAtRatio : public WindowTest, public testing::WithParamInterface<RatioRow> {};

// The colours met along a line of pixels from start, each with its length.
std::vector<std::pair<QRgb, int>> RunsAlong(const QImage& image, QPoint start, QPoint step) {
  std::vector<std::pair<QRgb, int>> runs;
  for (QPoint at = start; image.rect().contains(at); at += step) {
    QRgb colour = image.pixel(at) & RGB_MASK;
    if (!runs.empty() && runs.back().first == colour) {
      ++runs.back().second;
    } else {
      runs.emplace_back(colour, 1);
    }
  }
  return runs;
}

// At any ratio every line of a bevel is as wide as every other, and the focus is dotted one
// device pixel on, one off: at one and a half device pixels to the pixel a line one pixel wide
// would cover one device pixel here and two there.
TEST_P(ButtonAtRatio, draws_even_bevel_lines_and_dots_in_whole_device_pixels) {
  ProcedureLog log;
  HWND dialog = CreateMainDialog(log);
  ASSERT_NE(dialog, nullptr);
  SetFocus(GetDlgItem(dialog, IDC_BROWSE));
  QCoreApplication::processEvents();
  QWidget* browse = WidgetOf(dialog, IDC_BROWSE);
  qreal ratio = GetParam().Ratio;
  QImage image(QSize(qCeil(browse->width() * ratio), qCeil(browse->height() * ratio)),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::magenta);
  browse->render(&image);

  int line = GetParam().Line;
  // The focused button is the default one: a doubled black outline, then the raised bevel.
  std::vector<std::pair<QRgb, int>> bevel{{0x000000, 2 * line}, {0xFFFFFF, line}, {0xE3E3E3, line}};
  auto across = RunsAlong(image, {0, image.height() / 2}, {1, 0});
  auto down = RunsAlong(image, {image.width() / 2, 0}, {0, 1});
  ASSERT_GE(across.size(), bevel.size());
  ASSERT_GE(down.size(), bevel.size());
  EXPECT_EQ(std::vector(across.begin(), across.begin() + 3), bevel) << "left edge";
  EXPECT_EQ(std::vector(down.begin(), down.begin() + 3), bevel) << "top edge";

  // The dotted top of the focus rectangle, short of its last dot, which may meet the side's.
  int first = qRound(4 * ratio);
  int last = qRound((browse->width() - 4) * ratio) - 1;
  for (int x = first; x < last; ++x) {
    bool dot = (image.pixel(x, first) & RGB_MASK) == 0;
    EXPECT_EQ(dot, (x - first) % 2 == 0) << "device pixel " << x;
  }
  DestroyWindow(dialog);
}

INSTANTIATE_TEST_SUITE_P(Bwcc, ButtonAtRatio,
                         testing::Values(RatioRow{"one", 1.0, 1},
                                         RatioRow{"one_and_a_half", 1.5, 1},
                                         RatioRow{"two", 2.0, 2}),
                         [](const testing::TestParamInfo<RatioRow>& row) {
                           return row.param.Name;
                         });

// The bottom edge of the thumb, where it is at the start and at the end of the track: true where
// the thumb's dark edge shows.
std::pair<bool, bool> ThumbAtStartAndEnd(HWND dialog) {
  HWND bar = GetDlgItem(dialog, IDC_PROGRESS);
  QImage picture = GrabDialog(dialog);
  int w = GetWindowWidget(bar)->width();
  int h = GetWindowWidget(bar)->height();
  // Arrow buttons and thumb are as long as the bar is thick.
  bool atStart = LightnessAt(picture, bar, {h + h / 2, h - 1}) < 100;
  bool atEnd = LightnessAt(picture, bar, {w - h - h / 2, h - 1}) < 100;
  return {atStart, atEnd};
}

TEST_F(MainDialogLook, progress_bar_shows_its_thumb_at_the_position_only_while_enabled) {
  HWND bar = GetDlgItem(Dialog, IDC_PROGRESS);
  EXPECT_EQ(ThumbAtStartAndEnd(Dialog), std::make_pair(false, false)) << "disabled";
  EnableWindow(bar, TRUE);
  SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
  EXPECT_EQ(ThumbAtStartAndEnd(Dialog), std::make_pair(true, false)) << "at 0";
  SetScrollPos(bar, SB_CTL, 100, TRUE);
  EXPECT_EQ(ThumbAtStartAndEnd(Dialog), std::make_pair(false, true)) << "at 100";
  EnableWindow(bar, FALSE);
  EXPECT_EQ(ThumbAtStartAndEnd(Dialog), std::make_pair(false, false)) << "disabled again";
}

TEST_F(MainDialogLook, disabled_button_label_is_etched) {
  QWidget* about = WidgetOf(Dialog, IDC_ABOUT);
  QImage enabled = about->grab().toImage();
  EnableWindow(GetDlgItem(Dialog, IDC_ABOUT), FALSE);
  QImage disabled = about->grab().toImage();
  auto darkest = [](const QImage& image) {
    int least = 255;
    for (int y = 3; y < image.height() - 3; ++y) {
      for (int x = 3; x < image.width() - 3; ++x) {
        least = std::min(least, QColor(image.pixel(x, y)).lightness());
      }
    }
    return least;
  };
  EXPECT_LT(darkest(enabled), 64) << "black label";
  EXPECT_GT(darkest(disabled), 64) << "grey label";
}

}  // namespace
