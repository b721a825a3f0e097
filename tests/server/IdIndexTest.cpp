#include "server/IdIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx::server {
namespace {

// Every id in one probe chain: finding one must compare the ids themselves.
struct SameHash {
    std::size_t operator()(std::string_view) const { return 42; }
};
// Two groups of ids whose hashes share their low bits, like the ids of one shard.
struct SharedLowBits {
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id) << 6; }
};

std::vector<std::string> idsFrom(int first, int count) {
    std::vector<std::string> ids;
    for (int i = first; i < first + count; ++i) ids.push_back("com.app" + std::to_string(i));
    return ids;
}

template <typename Hash>
void checkHolds(IdIndex<int, Hash>& index, int first, int count) {
    ASSERT_EQ(index.size(), static_cast<std::size_t>(count));
    for (const std::string& id : idsFrom(first, count)) {
        ASSERT_NE(index.find(id), nullptr) << id;
    }
    for (const std::string& id : idsFrom(first + count, 50)) ASSERT_EQ(index.find(id), nullptr) << id;
    for (const std::string_view id : {"", "com.app", "com.app0x"}) ASSERT_EQ(index.find(id), nullptr) << id;
}

// Ids kept by a new listing keep their values, new ones start empty, the others come back
// removed; all of it while the index grows from nothing, shrinks and empties again.
template <typename Hash>
void checkAssignments() {
    IdIndex<int, Hash> index;
    EXPECT_EQ(index.find("com.app0"), nullptr);
    EXPECT_TRUE(index.assign(idsFrom(0, 300)).empty());
    checkHolds(index, 0, 300);
    for (int i = 0; i < 300; ++i) *index.find("com.app" + std::to_string(i)) = i + 1;

    const auto removed = index.assign(idsFrom(250, 1000));
    checkHolds(index, 250, 1000);
    for (int i = 250; i < 1250; ++i) ASSERT_EQ(*index.find("com.app" + std::to_string(i)), i < 300 ? i + 1 : 0) << i;
    ASSERT_EQ(removed.size(), 250u);
    for (const auto& item : removed) {
        const int n = std::stoi(item.id.substr(7));
        ASSERT_LT(n, 250);
        ASSERT_EQ(item.value, n + 1) << "a removed item comes back with its value";
    }

    EXPECT_EQ(index.assign(idsFrom(1249, 1)).size(), 999u);
    checkHolds(index, 1249, 1);
    EXPECT_EQ(index.assign({}).size(), 1u);
    EXPECT_EQ(index.find("com.app1249"), nullptr);
}

TEST(IdIndexTest, AssignKeepsFindsAndDropsUnderAnyHash) {
    checkAssignments<std::hash<std::string_view>>();
    checkAssignments<SameHash>();
    checkAssignments<SharedLowBits>();
}

}  // namespace
}  // namespace vx::server
