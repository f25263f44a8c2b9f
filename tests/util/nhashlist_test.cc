//------------------------------------------------------------------------------
//  Tests of the string hash, nHashTable, nHashNode and nHashList.
//------------------------------------------------------------------------------
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "util/nhashlist.h"
#include "util/nhashnode.h"
#include "util/nhashtable.h"
#include "assertdeath.h"

namespace
{

/// the names of the list's nodes in list order
std::vector<std::string>
Names(const nHashList& l)
{
    std::vector<std::string> v;
    for (nHashNode* n = l.GetHead(); n; n = n->GetSucc())
    {
        v.push_back(n->GetName());
    }
    return v;
}

/// unlink every node so that the list may die
void
EmptyHashList(nHashList& l)
{
    // RemHead returns null once the list is empty, which ends the loop.
    while (l.RemHead())
    {
    }
}

} // namespace

TEST(nHashTest, StringHash)
{
    // The hash sums each unsigned byte times its position from 1, then takes the remainder by
    // size. "ab" gives 1 x 97 + 2 x 98 = 293; "a" modulo 97 gives 0; the empty string gives 0.
    const struct { const char* str; int size; int hash; } cases[] = {
        { "ab", 1000, 293 },             // 1 x 97 + 2 x 98
        { "ab", 16, 293 % 16 },
        { "", 16, 0 },
        { "a", 97, 0 },
        { "\xff", 1000, 255 },            // characters count as unsigned bytes
        { "a\xff", 1000, 97 + 2 * 255 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(n_strhash(c.str, c.size), c.hash) << c.str << " mod " << c.size;
    }
}

TEST(nHashTest, LongTextsWrapInsteadOfOverflowing)
{
    // the plain sum of this text is far beyond 2^32
    const std::string text(100000, '\xff');
    // The expected value is summed in 64 bits and then cut to 32, matching a sum kept in unsigned
    // 32-bit arithmetic that wraps modulo 2^32 before the remainder is taken.
    uint64_t sum = 0;
    for (size_t i = 0; i < text.size(); i++)
    {
        sum += (i + 1) * 255u;
    }
    const uint32_t wrapped = (uint32_t) sum;
    for (int size : { 16, 61, 64, 1000 })
    {
        const int h = n_strhash(text.c_str(), size);
        // The result stays within [0, size) for every size.
        EXPECT_GE(h, 0);
        EXPECT_LT(h, size);
        EXPECT_EQ(h, (int) (wrapped % (uint32_t) size));
    }
}

TEST(nHashTest, TableFindsTheNodeAddedLast)
{
    nStrNode first("name");
    nStrNode second("name");
    nStrNode other("other");
    // A table of 4 buckets. Find returns the node of a name added last, and removing that node
    // makes the earlier one found again.
    nHashTable table(4);
    EXPECT_EQ(table.GetSize(), 4);
    table.Add(&first);
    table.Add(&other);
    table.Add(&second);
    EXPECT_EQ(table.Find("name"), &second);
    EXPECT_EQ(table.Find("other"), &other);
    EXPECT_EQ(table.Find("missing"), nullptr);
    second.Remove();
    EXPECT_EQ(table.Find("name"), &first);
    first.Remove();
    other.Remove();
}

TEST(nHashTest, ListKeepsInsertionOrderAndFindsTheNodeAddedLast)
{
    nHashNode a("alpha");
    nHashNode b("beta");
    nHashNode a2("alpha");
    nHashList l;
    EXPECT_TRUE(l.IsEmpty());
    l.AddTail(&a);
    l.AddTail(&b);
    l.AddTail(&a2);
    // Of two nodes with the same name, the later one is found, while the list keeps the order they
    // were added in.
    EXPECT_EQ(l.Find("alpha"), &a2);
    EXPECT_EQ(l.Find("beta"), &b);
    EXPECT_EQ(l.Find("gamma"), nullptr);
    EXPECT_EQ(Names(l), (std::vector<std::string>{ "alpha", "beta", "alpha" }));
    EXPECT_EQ(l.GetTail()->GetPred(), &b);

    // removal takes the node out of its bucket as well
    EXPECT_EQ(l.RemTail(), &a2);
    EXPECT_EQ(l.Find("alpha"), &a);
    EXPECT_EQ(l.RemHead(), &a);
    EXPECT_EQ(l.Find("alpha"), nullptr);
    b.Remove();
    EXPECT_EQ(l.Find("beta"), nullptr);
    EXPECT_TRUE(l.IsEmpty());
    // On an empty list, RemHead and RemTail return nullptr.
    EXPECT_EQ(l.RemHead(), nullptr);
    EXPECT_EQ(l.RemTail(), nullptr);
}

TEST(nHashTest, AddHeadPutsTheNodeFirst)
{
    nHashNode a("a");
    nHashNode b("b");
    // A list made with 4 buckets; AddHead puts b before a.
    nHashList l(4);
    l.AddTail(&a);
    l.AddHead(&b);
    EXPECT_EQ(Names(l), (std::vector<std::string>{ "b", "a" }));
    EXPECT_EQ(l.Find("b"), &b);
    // The stack nodes are unlinked before the list and the nodes go out of scope.
    EmptyHashList(l);
}

TEST(nHashTest, RenamingANodeRefilesIt)
{
    nHashNode a("first");
    nHashNode b("second");
    nHashList l;
    l.AddTail(&a);
    l.AddTail(&b);
    // Renaming a listed node moves it to the new name's bucket: the old name is no longer found,
    // and the list order stays the same.
    a.SetName("renamed to something long");
    EXPECT_EQ(l.Find("first"), nullptr);
    EXPECT_EQ(l.Find("renamed to something long"), &a);
    EXPECT_EQ(Names(l), (std::vector<std::string>{ "renamed to something long", "second" }));
    EmptyHashList(l);

    nHashNode loose("loose");
    // A node in no list can be renamed as well.
    loose.SetName("still loose");
    EXPECT_STREQ(loose.GetName(), "still loose");
}

TEST(nHashTest, ManyNodesInFewBuckets)
{
    std::vector<std::unique_ptr<nHashNode>> nodes;
    // 500 nodes share 16 buckets, about 31 each, yet every name is still found and the list keeps
    // its insertion order.
    nHashList l(16);
    for (int i = 0; i < 500; i++)
    {
        nodes.emplace_back(new nHashNode(("node" + std::to_string(i)).c_str()));
        l.AddTail(nodes.back().get());
    }
    for (int i = 0; i < 500; i++)
    {
        EXPECT_EQ(l.Find(("node" + std::to_string(i)).c_str()), nodes[i].get());
    }
    int count = 0;
    for (nHashNode* n = l.GetHead(); n; n = n->GetSucc())
    {
        EXPECT_EQ(n, nodes[count].get());
        count++;
    }
    EXPECT_EQ(count, 500);
    EmptyHashList(l);
}

TEST(nHashTest, AddingANullNodeFails)
{
    nHashList l;
    // A null node fails the assertion in both AddTail and AddHead.
    EXPECT_ASSERT_DEATH(l.AddTail(0), "n");
    EXPECT_ASSERT_DEATH(l.AddHead(0), "n");
}
