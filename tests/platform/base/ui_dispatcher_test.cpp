#include "platform/base/ui_dispatcher.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace nv::platform;

TEST(UiDispatcher, PostsRunInOrderAndSendsWaitOrTimeOut) {
    QueueUiDispatcher ui;
    std::vector<int> order;
    std::atomic<bool> sent{false}, timedOut{false}, drained{false};
    std::thread worker([&] {
        ui.Post([&] { order.push_back(1); });
        ui.Post([&] { order.push_back(2); });
        sent = ui.Send([&] { order.push_back(3); }, 5000);
        while (!drained) std::this_thread::yield();
        // Nobody drains the queue now: the send is cancelled and never runs.
        timedOut = !ui.Send([&] { order.push_back(99); }, 50);
    });
    ASSERT_TRUE(ui.RunUntil([&] { return sent.load(); }, 30000));
    drained = true;
    worker.join();
    ui.ProcessMessages();
    EXPECT_TRUE(timedOut);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    bool ran = false;
    EXPECT_TRUE(ui.Send([&] { ran = true; }, 0));  // on the UI thread it runs at once
    EXPECT_TRUE(ran);
}
