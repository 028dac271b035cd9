// Tests of work beside the message loop: the work's own thread, calls posted back in order,
// the user's input discarded while it lasts, and a close request that ends the wait early.
#include <QApplication>
#include <QTest>
#include <future>
#include <memory>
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

// What the work of a run left going after a close request shares with the test, owned by
// both: the caller's function object is gone once the wait has returned.
struct CloseGate {
  std::promise<void> Release;
  std::shared_future<void> Released = Release.get_future().share();
};

TEST_F(BesideLoopTest, returns_at_a_close_request_and_the_work_runs_on_owned_by_its_thread) {
  auto gate = std::make_shared<CloseGate>();
  std::weak_ptr<CloseGate> watched = gate;
  HWND window = Window;
  BOOL ended = RunBesideMessageLoop(Window, [gate, window] {
    PostToWindowThread([window] { GetWindowWidget(window)->window()->close(); });
    gate->Released.wait();
  });
  EXPECT_EQ(ended, FALSE);
  EXPECT_TRUE(IsWindow(Window));
  EXPECT_TRUE(DialogAlive);
  gate->Release.set_value();
  // The thread holds the only other share of the gate, within its copy of the work: the share
  // goes when the work has returned and the thread has let the work go.
  gate.reset();
  EXPECT_TRUE(QTest::qWaitFor([&] { return watched.expired(); }, 20000))
      << "the thread kept the work after it returned";
}

}  // namespace
