// Tests of what the main window shows around its commands: its look under a modal box, the
// default look following the focus, the width of a report box; and files dropped on it.
#include <QApplication>
#include <QDropEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "app_test_support.h"
#include "main_state.h"
#include "result_box.h"

namespace {

// Checks how the main window looks and how it takes dropped files, using pictures and events built
// by hand. Picture grabs a widget as RGB32 so that pixels compare as plain values. PictureInactive
// takes that picture while a throwaway window is active, which is the main window's state under
// any modal box. CountDifferencesOutside compares two pictures pixel by pixel, and Column compares
// them one column at a time. The look tests compare the window before and during a result box,
// follow the default button as the focus moves, and measure a report box's width against its
// caption. The drop tests send drag-enter, drag-move and drop events to the input field and read
// back the fields and paths.
QImage Picture(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels of a and b that differ outside except, in a's coordinates.
int CountDifferencesOutside(const QImage& a, const QImage& b, const QRect& except) {
  // Both images are walked with a's size. The caller asserts beforehand that b has the same size,
  // so b's pixels are never read out of range.
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (!except.contains(x, y) && a.pixel(x, y) != b.pixel(x, y)) ++count;
    }
  }
  return count;
}

QImage Column(const QImage& image, int x) {
  // Gives a strip one pixel wide and the full height of the image, at column x, so two columns can
  // be compared as images.
  return image.copy(x, 0, 1, image.height());
}

// While another window is active, as the main window is during any modal box.
QImage PictureInactive(QWidget* widget) {
  // The other window is local, so it is destroyed on return, after the widget has been made active
  // again.
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  // Processing events lets the change of activation repaint the widget before it is grabbed.
  QCoreApplication::processEvents();
  QImage picture = Picture(widget);
  QApplication::setActiveWindow(widget);
  QCoreApplication::processEvents();
  return picture;
}

TEST_F(BlokkaTest, main_window_keeps_its_look_under_a_result_box_and_the_bar_shows_full) {
  // The input file does not exist, so Return runs the Work command. The run fails and shows a
  // result box while the main window is inactive beneath it.
  Start(At("missing.txt"));
  QWidget* main = GetWindowWidget(Window);
  QWidget* bar = WidgetOf(Window, IDC_PROGRESS);
  // The picture before is taken inactive so that it matches the state under the box. Activation
  // then cannot account for a difference; only the run can.
  QImage before = PictureInactive(main);
  QImage during;
  ModalAnswerer answerer;
  answerer.Then([&](QWidget* box) {
    // Events are processed so that the main window has painted its state under the box before it
    // is grabbed.
    QCoreApplication::processEvents();
    during = Picture(main);
    ClickMessageBoxButton(box, "OK");
  });
  SetFocus(GetDlgItem(Window, IDC_INPUT));
  // Return with the focus in the input field presses the default button, which the default-look
  // test shows to be Ok there.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(answerer.Answered, 1);
  ASSERT_EQ(during.size(), before.size());

  // The bar's rectangle is masked out of the comparison of the whole window, and is then compared
  // on its own.
  QRect barRect = bar->geometry();
  EXPECT_EQ(CountDifferencesOutside(before, during, barRect), 0)
      << "no control but the bar changes its look";
  QImage barBefore = before.copy(barRect);
  QImage barDuring = during.copy(barRect);
  EXPECT_NE(barBefore, barDuring) << "the bar shows its run";
  // At 100 the thumb stands at the end of the track: the track's start is empty.
  int arrow = barRect.height();
  // Each arrow is taken as square, as wide as the bar is high. For a bar 20 high and 200 wide:
  // thumbMiddle is 200 - 20 - 10 = 170, near the far end, and trackStart is 20 + 10 = 30, just
  // past the first arrow.
  int thumbMiddle = barRect.width() - arrow - arrow / 2;
  int trackStart = arrow + arrow / 2;
  EXPECT_NE(Column(barDuring, thumbMiddle), Column(barDuring, trackStart)) << "a thumb at the end";
}

// Lists which of the four push buttons currently draw the default look. The tests expect exactly
// one of them.
std::vector<int> DefaultLookButtons(HWND window) {
  std::vector<int> ids;
  for (int id : {IDC_BROWSE, IDOK, IDC_ABOUT, IDCANCEL}) {
    // The cast takes each of these ids to be a QPushButton.
    if (static_cast<QPushButton*>(WidgetOf(window, id))->isDefault()) ids.push_back(id);
  }
  return ids;
}

TEST_F(BlokkaTest, default_look_follows_the_focus_among_push_buttons) {
  Start("");
  // The controls are visited in tab order. Focus on a push button should give that button the
  // default look. Focus anywhere else should give the default look back to Ok.
  for (int id : MAIN_TAB_STOPS) {
    SetFocus(GetDlgItem(Window, id));
    QCoreApplication::processEvents();
    bool onButton = qobject_cast<QPushButton*>(WidgetOf(Window, id)) != nullptr;
    EXPECT_EQ(DefaultLookButtons(Window), std::vector<int>{onButton ? id : IDOK})
        << "focus on control " << id;
  }
}

TEST_F(BlokkaTest, focused_button_shows_its_focus_and_keeps_it_behind_a_box) {
  Start("");
  QWidget* ok = WidgetOf(Window, IDOK);
  SetFocus(GetDlgItem(Window, IDC_INPUT));
  QCoreApplication::processEvents();
  // This is Ok while the input field holds the focus: it is the default button, but it does not
  // have the focus.
  QImage asDefault = Picture(ok);
  SetFocus(GetDlgItem(Window, IDOK));
  QCoreApplication::processEvents();
  EXPECT_NE(Picture(ok), asDefault) << "focus drawn on the default look";
  // Made inactive, the focused Ok must look exactly as it did when it was the default without the
  // focus.
  EXPECT_EQ(PictureInactive(ok), asDefault) << "an inactive window shows no focus";
  EXPECT_EQ(DefaultLookButtons(Window), std::vector<int>{IDOK});
}

TEST_F(BlokkaTest, report_box_is_wide_enough_for_its_caption) {
  Start("");
  // The longest of the Work command's captions, over a text much shorter than it.
  const char* caption = FindResultBox(RF_CANT_OPEN_INPUT, OutputFate{}).Caption;
  // The width check below depends on this being the caption, so the caption is asserted before
  // anything is measured.
  ASSERT_STREQ(caption, "REFORMATTING FAILED");
  int width = 0;
  int captionWidth = 0;
  int textWidth = 0;
  ModalAnswerer answerer;
  answerer.Then([&](QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(window);
    ASSERT_NE(box, nullptr);
    width = box->width();
    // The caption is measured in the box's own font made bold.
    QFont bold = box->font();
    bold.setBold(true);
    QFontMetrics metrics(bold);
    // The frame's icon and close button beside the caption take a line's height each at least.
    captionWidth = metrics.horizontalAdvance(box->windowTitle()) + 2 * metrics.height();
    // This box has the same icon and text but no caption, so its size hint is the width the text
    // alone would need. It is never shown.
    QMessageBox plain(box->icon(), QString(), box->text(), QMessageBox::Ok);
    textWidth = plain.sizeHint().width();
    ClickMessageBoxButton(box, "OK");
  });
  // Called directly with a short text, rather than through a run, so that the caption is longer
  // than the text.
  MessageBox(Window, "Done.", caption, REPORT_FLAGS);
  ASSERT_EQ(answerer.Answered, 1);
  EXPECT_LT(textWidth, captionWidth) << "the text alone would make the box too narrow";
  EXPECT_GE(width, captionWidth);
}

struct DropRow {
  const char* Name;
  std::vector<std::string> Dropped;  // names in Root, in the order dropped
  std::string Taken;                 // empty: the drop changes nothing
};

void PrintTo(const DropRow& row, std::ostream* out) {
  *out << row.Name;
}

class DroppedFiles : public BlokkaTest, public testing::WithParamInterface<DropRow> {};

// notes.txt and letter.doc are files and folder is a directory, so a row can drop any mix of them.
// The output field is then typed into, so a drop that is taken must replace a name that was not
// derived from the input.
TEST_P(DroppedFiles, are_taken_as_browse_takes_an_accepted_file) {
  WriteFile("notes.txt", "text\n");
  WriteFile("letter.doc", "text\n");
  std::filesystem::create_directory(At("folder"));
  Start(At("*.*"));
  QWidget* field = WidgetOf(Window, IDC_OUTPUT);
  field->setFocus();
  // The typed text gives the output field a name of the user's own, which a drop that is taken has
  // to give way to.
  QTest::keyClicks(field, "typed");
  QCoreApplication::processEvents();
  std::string inputBefore = Field(IDC_INPUT);
  std::string outputBefore = Field(IDC_OUTPUT);

  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& name : GetParam().Dropped) {
    urls.push_back(QUrl::fromLocalFile(QString::fromStdString(At(name))));
  }
  data.setUrls(urls);
  // Dropped on the input field, which would otherwise take the addresses as text.
  QWidget* target = WidgetOf(Window, IDC_INPUT);
  QPoint at = target->rect().center();
  // The enter event's acceptance shows whether the window welcomes the dropped list. The drop
  // itself is sent either way, so a refused list must also leave the fields as they were.
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  QCoreApplication::processEvents();

  // A drag is accepted exactly when a file will be taken. A lone folder, or a file that does not
  // exist, is refused at enter.
  EXPECT_EQ(enter.isAccepted(), !GetParam().Taken.empty());
  if (GetParam().Taken.empty()) {
    EXPECT_EQ(Field(IDC_INPUT), inputBefore);
    EXPECT_EQ(Field(IDC_OUTPUT), outputBefore);
    return;
  }
  std::string input = At(GetParam().Taken);
  // AnsiUpper upper-cases the path in place, as the window shows an input it has taken.
  AnsiUpper(input.data());
  EXPECT_EQ(Field(IDC_INPUT), input);
  EXPECT_EQ(InputPath, input);
  // Both names that can be taken in the rows end in a dot and three letters. Cutting the last four
  // characters and appending .BLK therefore turns LETTER.DOC into LETTER.BLK.
  std::string output = input.substr(0, input.size() - 4) + ".BLK";
  EXPECT_EQ(Field(IDC_OUTPUT), output) << "the typed output name gives way";
  EXPECT_EQ(OutputPath, output);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Drops, DroppedFiles,
    testing::Values(
        DropRow{"one_file", {"notes.txt"}, "notes.txt"},
        DropRow{"several_take_the_first_file", {"folder", "letter.doc", "notes.txt"}, "letter.doc"},
        DropRow{"a_folder_alone_does_nothing", {"folder"}, ""},
        DropRow{"a_missing_file_does_nothing", {"gone.txt"}, ""}),
    [](const testing::TestParamInfo<DropRow>& row) { return std::string(row.param.Name); });
// clang-format on

struct DropActionRow {
  const char* Name;
  Qt::DropActions Offered;
  Qt::KeyboardModifiers Keys;  // the keys held, which choose the proposed action
  Qt::DropAction Proposed;
  bool Taken;  // as a copy; else refused
};

void PrintTo(const DropActionRow& row, std::ostream* out) {
  *out << row.Name;
}

class DropAction : public BlokkaTest, public testing::WithParamInterface<DropActionRow> {};

// A move would let the sender delete or hide the file that the window is about to open.
TEST_P(DropAction, is_a_copy_whatever_the_sender_proposes) {
  const DropActionRow& row = GetParam();
  WriteFile("notes.txt", "text\n");
  Start(At("*.*"));
  std::string inputBefore = Field(IDC_INPUT);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(At("notes.txt")))});
  QWidget* target = WidgetOf(Window, IDC_INPUT);
  QPoint at = target->rect().center();
  // The same offered actions and keys go into all three events, so each event proposes
  // row.Proposed, which is asserted below.
  QDragEnterEvent enter(at, row.Offered, &data, Qt::LeftButton, row.Keys);
  QDragMoveEvent move(at, row.Offered, &data, Qt::LeftButton, row.Keys);
  QDropEvent drop(at, row.Offered, &data, Qt::LeftButton, row.Keys);
  for (QDropEvent* event : std::initializer_list<QDropEvent*>{&enter, &move, &drop}) {
    SCOPED_TRACE(event->type());
    ASSERT_EQ(event->proposedAction(), row.Proposed);
    // Each event starts with the proposed action and not accepted. Any acceptance, and the copy
    // action, must therefore come from the window's own handler.
    event->setDropAction(row.Proposed);
    event->setAccepted(false);
    QApplication::sendEvent(target, event);
    EXPECT_EQ(event->isAccepted(), row.Taken);
    // When the file is taken, every proposed action is turned into a copy. With only a move
    // offered, the window refuses the drag instead.
    if (row.Taken) EXPECT_EQ(event->dropAction(), Qt::CopyAction);
  }
  QCoreApplication::processEvents();
  if (row.Taken) {
    std::string input = At("notes.txt");
    AnsiUpper(input.data());
    EXPECT_EQ(Field(IDC_INPUT), input);
  } else {
    EXPECT_EQ(Field(IDC_INPUT), inputBefore);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Actions, DropAction,
    testing::Values(
        DropActionRow{"move_proposed", Qt::MoveAction | Qt::CopyAction, Qt::ShiftModifier,
                      Qt::MoveAction, true},
        DropActionRow{"copy_proposed", Qt::MoveAction | Qt::CopyAction, Qt::ControlModifier,
                      Qt::CopyAction, true},
        DropActionRow{"link_proposed", Qt::CopyAction | Qt::LinkAction, Qt::AltModifier,
                      Qt::LinkAction, true},
        DropActionRow{"move_alone_offered", Qt::MoveAction, Qt::NoModifier, Qt::MoveAction,
                      false}),
    [](const testing::TestParamInfo<DropActionRow>& row) { return std::string(row.param.Name); });
// clang-format on

TEST_F(BlokkaTest, drop_is_refused_while_a_box_is_shown) {
  WriteFile("notes.txt", "text\n");
  // The input does not exist, so Ok shows a result box, and the drag is tried while that box is
  // modal.
  Start(At("missing.txt"));
  std::string inputBefore = Field(IDC_INPUT);
  bool accepted = true;
  ModalAnswerer answerer;
  answerer.Then([&](QWidget* box) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(At("notes.txt")))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The event starts refused, so an acceptance could only come from the window.
    enter.setAccepted(false);
    // The event is sent to the main window itself, not to the input field.
    QApplication::sendEvent(GetWindowWidget(Window), &enter);
    accepted = enter.isAccepted();
    ClickMessageBoxButton(box, "OK");
  });
  Click(IDOK);
  QCoreApplication::processEvents();
  EXPECT_FALSE(accepted);
  EXPECT_EQ(Field(IDC_INPUT), inputBefore);
}

}  // namespace
