// Tests of work beside the message loop: the work's own thread, calls posted back in order,
// the user's input discarded while it lasts, and a close request that ends the wait early.
#include <QApplication>
#include <QTest>
#include <future>
#include <thread>

#include "own_calls.h"
#include "window_test_support.h"

namespace {

using BesideLoopTest = MainDialogTest;

TEST_F(BesideLoopTest, runs_work_on_its_own_thread_and_posted_calls_in_order_before_returning) {
  std::thread::id workThread;
  std::vector<int> calls;
  BOOL ended = RunBesideMessageLoop(Window, [&] {
    workThread = std::this_thread::get_id();
    for (int call = 1; call <= 3; ++call) {
      PostToWindowThread([&calls, call] { calls.push_back(call); });
    }
  });
  EXPECT_EQ(ended, TRUE);
  EXPECT_NE(workThread, std::this_thread::get_id());
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST_F(BesideLoopTest, discards_clicks_and_keys_while_work_lasts_and_takes_them_again_after) {
  RunBesideMessageLoop(Window, [&] {
    std::promise<void> clicked;
    PostToWindowThread([&] {
      QTest::mouseClick(WidgetOf(Window, IDC_ABOUT), Qt::LeftButton);
      QTest::keyClick(WidgetOf(Window, IDC_ABOUT), Qt::Key_Space);
      QTest::keyClick(GetWindowWidget(Window), Qt::Key_Escape);
      clicked.set_value();
    });
    clicked.get_future().wait();
  });
  EXPECT_TRUE(Clicks().empty());
  EXPECT_TRUE(DialogAlive);
  QTest::mouseClick(WidgetOf(Window, IDC_ABOUT), Qt::LeftButton);
  EXPECT_EQ(Clicks(), (std::vector<int>{IDC_ABOUT}));
}

TEST_F(BesideLoopTest, returns_at_a_close_request_with_work_still_running_and_the_window_kept) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> workEnded;
  BOOL ended = RunBesideMessageLoop(Window, [&] {
    PostToWindowThread([&] { GetWindowWidget(Window)->window()->close(); });
    released.wait();
    workEnded.set_value();
  });
  EXPECT_EQ(ended, FALSE);
  EXPECT_TRUE(IsWindow(Window));
  EXPECT_TRUE(DialogAlive);
  // The work still holds this frame; it may end only now.
  release.set_value();
  workEnded.get_future().wait();
}

}  // namespace
