// A notification reaches the listeners registered when it started, whatever they change in the
// list while they are told: with few listeners (copied to the stack) and with many.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "model/core/TMListenerList.h"

namespace orlo {
namespace {

struct IHearing {
    virtual ~IHearing() = default;
    virtual void Told(int value) = 0;
};

using TList = TListenerList<IHearing>;

// Records what it hears, then runs what the test gave it (once).
struct THearing final : IHearing {
    std::vector<int>* heard = nullptr;
    int name = 0;
    std::function<void()> onTold;
    void Told(int value) override
    {
        heard->push_back(name * 100 + value);
        if (auto run = std::exchange(onTold, nullptr))
            run();
    }
};

class ListenerListTest : public ::testing::TestWithParam<int> {
protected:
    void Register(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto hearing = std::make_unique<THearing>();
            hearing->heard = &heard_;
            hearing->name = i + 1;
            list_.Add(hearing.get());
            hearings_.push_back(std::move(hearing));
        }
    }
    std::vector<int> heard_;
    std::vector<std::unique_ptr<THearing>> hearings_;
    TList list_;
};

TEST_P(ListenerListTest, everyListenerOfTheStartHearsOnceInOrderWhateverTheyChange)
{
    const int count = GetParam();
    Register(count);
    THearing late;
    late.heard = &heard_;
    late.name = 99;
    // The first removes the last and itself and adds a newcomer, all while being told.
    hearings_.front()->onTold = [&] {
        list_.Remove(hearings_.back().get());
        list_.Remove(hearings_.front().get());
        list_.Add(&late);
    };
    list_.Notify(&IHearing::Told, 7);
    std::vector<int> expected;
    for (int i = 1; i <= count; ++i)
        expected.push_back(i * 100 + 7);
    EXPECT_EQ(heard_, expected);

    // The next notification sees the list as changed.
    heard_.clear();
    list_.Notify(&IHearing::Told, 8);
    expected.clear();
    for (int i = 2; i < count; ++i)
        expected.push_back(i * 100 + 8);
    expected.push_back(9908);
    EXPECT_EQ(heard_, expected);
}

INSTANTIATE_TEST_SUITE_P(FewAndMany, ListenerListTest, ::testing::Values(2, 8, 9, 20));

} // namespace
} // namespace orlo
