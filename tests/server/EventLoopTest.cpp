// Tasks handed to an event loop from other threads (how commit notices reach their
// connections): each runs exactly once on the loop's thread, in the order its thread handed it,
// a task may be handed again from its own run, and what the loop never got to is dropped.
#include "server/Clock.h"
#include "server/EventLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>
#include <vector>

namespace vx::server {
namespace {

struct Record {
    int sender = 0;
    int index = 0;
};

// The loop is handed a reference, so a task has to outlive the loop it is handed to; the tests
// declare their tasks outside the block that holds the loop. The counters are atomic because the
// test thread polls runs_ while the loop runs, whereas ran_ is read only after the runner has been
// joined.
class RecordingTask final : public HandedTask {
public:
    RecordingTask(std::vector<Record>& ran, std::atomic<int>& runs, std::atomic<int>& drops, int sender, int index)
        : ran_(ran), runs_(runs), drops_(drops), sender_(sender), index_(index) {}

    // Must be set before the task is handed if handAgain is above zero, since runHanded() goes
    // through it.
    EventLoop* loop = nullptr;
    int handAgain = 0;  // times the task hands itself again from its run

private:
    void runHanded() override {
        ran_.push_back({sender_, index_});  // on the loop's thread only
        if (handAgain > 0) {
            --handAgain;
            loop->hand(*this);
        }
        // Counted last, so when waitForRuns() sees the number, the record and any repeated hand of
        // that run are already made.
        runs_.fetch_add(1);
    }
    void dropHanded() override { drops_.fetch_add(1); }

    std::vector<Record>& ran_;
    std::atomic<int>& runs_;
    std::atomic<int>& drops_;
    int sender_;
    int index_;
};

class EventLoopHandTest : public ::testing::Test {
protected:
    std::shared_ptr<Clock> clock_ = systemClock();
    std::vector<Record> ran_;
    std::atomic<int> runs_{0};
    std::atomic<int> drops_{0};

    // A deque does not move its elements when it grows at the end, so the references given to the
    // loop stay good, and the tasks need not be copyable or movable.
    std::vector<std::deque<RecordingTask>> makeTasks(int senders, int perSender) {
        std::vector<std::deque<RecordingTask>> tasks(static_cast<std::size_t>(senders));
        for (int s = 0; s < senders; ++s) {
            for (int i = 0; i < perSender; ++i) tasks[static_cast<std::size_t>(s)].emplace_back(ran_, runs_, drops_, s, i);
        }
        return tasks;
    }

    // Gives up quietly after 20 seconds: a lost task then shows as a failed check in the test
    // instead of a hang.
    void waitForRuns(int expected) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (runs_.load() < expected && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(EventLoopHandTest, TasksFromManyThreadsRunOnceEachInTheOrderEachThreadHandedThem) {
    constexpr int kSenders = 4;
    constexpr int kPerSender = 20000;
    auto tasks = makeTasks(kSenders, kPerSender);
    {
        EventLoop loop(*clock_, std::chrono::milliseconds(50));
        std::thread runner([&] { loop.run(); });
        std::vector<std::thread> senders;
        for (auto& own : tasks) {
            senders.emplace_back([&loop, &own] {
                for (RecordingTask& task : own) loop.hand(task);
            });
        }
        for (std::thread& sender : senders) sender.join();
        // Handing a task does not wait for its run, so joining the senders is not enough. Stopping
        // before all 80000 runs are counted could leave tasks to be dropped.
        waitForRuns(kSenders * kPerSender);
        loop.stop();
        runner.join();
    }
    ASSERT_EQ(ran_.size(), static_cast<std::size_t>(kSenders * kPerSender));
    // next[s] is the index due from sender s. Senders may interleave freely, but within one sender
    // 0, 1, 2 passes and 0, 2 fails. Together with the total of 80000 this proves one run for each
    // task.
    std::vector<int> next(kSenders, 0);
    for (const Record& record : ran_) {
        ASSERT_EQ(record.index, next[static_cast<std::size_t>(record.sender)]) << "sender " << record.sender;
        ++next[static_cast<std::size_t>(record.sender)];
    }
    EXPECT_EQ(drops_.load(), 0);
}

TEST_F(EventLoopHandTest, ATaskHandedAgainFromItsRunRunsAgainAfterTheOthers) {
    auto tasks = makeTasks(1, 3);
    {
        EventLoop loop(*clock_, std::chrono::milliseconds(50));
        for (RecordingTask& task : tasks[0]) task.loop = &loop;
        tasks[0][0].handAgain = 2;
        // Handed before the runner starts, so the queue holds 0, 1, 2 when the loop begins and the
        // order below does not depend on timing.
        for (RecordingTask& task : tasks[0]) loop.hand(task);
        std::thread runner([&] { loop.run(); });
        // Three first runs plus the two repeats of task 0.
        waitForRuns(5);
        loop.stop();
        runner.join();
    }
    std::vector<int> order;
    for (const Record& record : ran_) order.push_back(record.index);
    // The first repeat of task 0 queues behind 1 and 2, which were already waiting; the second
    // follows it directly.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 0}));
    EXPECT_EQ(drops_.load(), 0);
}

TEST_F(EventLoopHandTest, TasksTheLoopNeverRanAreDroppedOnceWhenItEnds) {
    auto tasks = makeTasks(2, 100);
    {
        // run() is never called, so the drops can only come from the loop's destructor at the end
        // of this block.
        EventLoop loop(*clock_, std::chrono::milliseconds(50));
        for (auto& own : tasks) {
            for (RecordingTask& task : own) loop.hand(task);
        }
    }
    EXPECT_TRUE(ran_.empty());
    EXPECT_EQ(drops_.load(), 200);
}

}  // namespace
}  // namespace vx::server
