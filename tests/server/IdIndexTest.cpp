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

std::string idOf(const std::string& prefix, int n) {
    return prefix + std::to_string(n);
}

std::vector<std::string> idsFrom(const std::string& prefix, int first, int count) {
    std::vector<std::string> ids;
    for (int i = first; i < first + count; ++i) ids.push_back(idOf(prefix, i));
    return ids;
}

template <typename Hash>
void checkHolds(IdIndex<int, Hash>& index, const std::string& prefix, int first, int count) {
    ASSERT_EQ(index.size(), static_cast<std::size_t>(count));
    for (const std::string& id : idsFrom(prefix, first, count)) ASSERT_NE(index.find(id), nullptr) << id;
    for (const std::string& id : idsFrom(prefix, first + count, 50)) ASSERT_EQ(index.find(id), nullptr) << id;
    const std::string last = idOf(prefix, first + count - 1);
    for (const std::string& id : {std::string(), prefix, last + "x", last.substr(1), "x" + last.substr(1)}) {
        ASSERT_EQ(index.find(id), nullptr) << id;
    }
}

// Ids kept by a new listing keep their values, new ones start empty, the others come back
// removed; all of it while the index grows from nothing, shrinks and empties again.
template <typename Hash>
void checkAssignments(const std::string& prefix) {
    IdIndex<int, Hash> index;
    EXPECT_EQ(index.find(idOf(prefix, 0)), nullptr);
    EXPECT_TRUE(index.assign(idsFrom(prefix, 0, 300)).empty());
    checkHolds(index, prefix, 0, 300);
    for (int i = 0; i < 300; ++i) *index.find(idOf(prefix, i)) = i + 1;

    const auto removed = index.assign(idsFrom(prefix, 250, 1000));
    checkHolds(index, prefix, 250, 1000);
    for (int i = 250; i < 1250; ++i) ASSERT_EQ(*index.find(idOf(prefix, i)), i < 300 ? i + 1 : 0) << i;
    ASSERT_EQ(removed.size(), 250u);
    for (const auto& item : removed) {
        const int n = std::stoi(item.id.substr(prefix.size()));
        ASSERT_LT(n, 250);
        ASSERT_EQ(item.value, n + 1) << "a removed item comes back with its value";
    }

    EXPECT_EQ(index.assign(idsFrom(prefix, 1249, 1)).size(), 999u);
    checkHolds(index, prefix, 1249, 1);
    EXPECT_EQ(index.assign({}).size(), 1u);
    EXPECT_EQ(index.find(idOf(prefix, 1249)), nullptr);
}

// Short ids, ids longer than the characters an item keeps at hand, and ids past 255 characters
// (which share one stored length), each under a good hash and under colliding ones.
TEST(IdIndexTest, AssignKeepsFindsAndDropsUnderAnyHash) {
    for (const std::string& prefix : {std::string("com.app"), std::string(40, 'a'), std::string(300, 'b')}) {
        SCOPED_TRACE(prefix.size());
        checkAssignments<std::hash<std::string_view>>(prefix);
        checkAssignments<SameHash>(prefix);
        checkAssignments<SharedLowBits>(prefix);
    }
}

}  // namespace
}  // namespace vx::server
