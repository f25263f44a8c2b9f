//------------------------------------------------------------------------------
//  Tests of nStrNode and nStrList.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "util/nstrlist.h"
#include "util/nstrnode.h"
#include "assertdeath.h"

namespace
{

/// unlink every node so that the list may die
void
EmptyStrList(nStrList& l)
{
    // RemHead yields null once the list is empty, so this empty loop removes nodes head first
    // until none are left.
    while (l.RemHead())
    {
    }
}

} // namespace

TEST(nStrListTest, NodeNames)
{
    int v = 0;
    nStrNode unnamed;
    // A default node has no name at all: GetName gives null, not an empty string.
    EXPECT_EQ(unnamed.GetName(), nullptr);
    nStrNode named("node", &v);
    EXPECT_STREQ(named.GetName(), "node");
    EXPECT_EQ(named.GetData(), &v);
    named.SetName("a name long enough for the heap");
    EXPECT_STREQ(named.GetName(), "a name long enough for the heap");
    // Setting an empty name does not store "": the node goes back to the unnamed state with a null
    // name.
    named.SetName("");
    EXPECT_EQ(named.GetName(), nullptr);
}

TEST(nStrListTest, FindSearchesFromTheHeadCaseSensitively)
{
    nStrNode first("twin");
    nStrNode other("Other");
    nStrNode second("twin");
    nStrList l;
    l.AddTail(&first);
    l.AddTail(&other);
    l.AddTail(&second);

    // Both nodes are named "twin", and Find returns the one nearer the head. "other" and the
    // prefix "tw" find nothing, so a match must be the whole name with the same case.
    EXPECT_EQ(l.Find("twin"), &first);
    EXPECT_EQ(l.Find("Other"), &other);
    EXPECT_EQ(l.Find("other"), nullptr);
    EXPECT_EQ(l.Find("tw"), nullptr);
    EXPECT_EQ(l.GetHead()->GetSucc(), &other);
    EXPECT_EQ(l.GetTail()->GetPred(), &other);
    EmptyStrList(l);
}

TEST(nStrListTest, AnUnnamedNodeOnTheWayFails)
{
    nStrNode unnamed;
    nStrNode named("named");
    nStrList l;
    l.AddTail(&unnamed);
    l.AddTail(&named);
    // The search meets the unnamed head first and fails an assertion whose text holds "nodeName";
    // it does not skip that node.
    EXPECT_ASSERT_DEATH(l.Find("named"), "nodeName");
    EmptyStrList(l);
}

TEST(nStrListTest, TypedRemoval)
{
    nStrNode a("a");
    nStrNode b("b");
    nStrList l;
    l.AddHead(&b);
    l.AddHead(&a);
    // Each AddHead puts its node in front, so adding b and then a gives the order a, b, and
    // RemTail takes b.
    EXPECT_EQ(l.RemTail(), &b);
    EXPECT_EQ(l.RemHead(), &a);
    EXPECT_TRUE(l.IsEmpty());
}
