//------------------------------------------------------------------------------
//  The loader thread: background loads, cancelling, and stopping with the
//  server. Runs under ThreadSanitizer too.
//------------------------------------------------------------------------------
#include "testresource.h"

#include <string>

namespace
{

/// wait until the resource's job is done (false after 10 s)
bool WaitDone(nResource* res)
{
    // Polls once a millisecond for at most 10000 rounds, about 10 s, and leaves early once the
    // pending flag clears; the result is read again after the loop, so a job finishing on the last
    // round still counts as done.
    for (int i = 0; (i < 10000) && res->IsPending(); i++)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !res->IsPending();
}

/// opens the gate from another thread once the main thread is blocked on it
class LateOpener
{
public:
    // The thread starts at construction and sleeps 20 ms before opening the gate, so the main
    // thread is already inside its blocking call (Unload, Release or the server's release) when
    // the gate opens; that call returning proves it waited for the load.
    LateOpener() :
        thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Counts().gate.Open();
        })
    {
    }
    // Joining here means the opener thread has finished by the end of the scope block that holds
    // it, before the test checks its counts.
    ~LateOpener() { this->thread.join(); }

private:
    std::thread thread;
};

using LoaderThreadTest = ResourceTest;

TEST_F(LoaderThreadTest, AsyncLoadRunsOnTheLoaderThread)
{
    nTestResource* res = this->NewAsync("tex.dds");
    EXPECT_TRUE(res->Load());
    ASSERT_TRUE(WaitDone(res));
    EXPECT_TRUE(res->IsValid());
    // One load and one gate entry show the job went through the gated load path exactly once.
    EXPECT_EQ(Counts().loads.load(), 1);
    EXPECT_EQ(Counts().gate.entered.load(), 1);
    res->Release();
}

TEST_F(LoaderThreadTest, LoadingAQueuedOrRunningResourceAgainQueuesNoSecondJob)
{
    // With the gate shut the loader thread stays inside a's load, so a stays in flight and b stays
    // queued; WaitEntered(1) makes sure a has reached the gate before b is loaded.
    Counts().gate.Shut();
    nTestResource* a = this->NewAsync("a.dds");
    nTestResource* b = this->NewAsync("b.dds");
    ASSERT_TRUE(a->Load());
    ASSERT_TRUE(Counts().gate.WaitEntered(1));
    // a is in flight, b queued: loading either again queues nothing more
    EXPECT_TRUE(b->Load());
    EXPECT_TRUE(a->Load());
    EXPECT_TRUE(b->Load());
    EXPECT_TRUE(a->IsPending());
    EXPECT_TRUE(b->IsPending());
    EXPECT_FALSE(a->IsValid());
    Counts().gate.Open();
    ASSERT_TRUE(WaitDone(a));
    ASSERT_TRUE(WaitDone(b));
    EXPECT_TRUE(a->IsValid());
    EXPECT_TRUE(b->IsValid());
    // Two loads for five Load calls: the repeated calls on a pending resource queued nothing.
    EXPECT_EQ(Counts().loads.load(), 2);
    a->Release();
    b->Release();
}

TEST_F(LoaderThreadTest, UnloadCancelsAQueuedJob)
{
    Counts().gate.Shut();
    nTestResource* a = this->NewAsync("a.dds");
    nTestResource* b = this->NewAsync("b.dds");
    ASSERT_TRUE(a->Load());
    ASSERT_TRUE(Counts().gate.WaitEntered(1));
    ASSERT_TRUE(b->Load());
    // b is still queued, so Unload drops the job at once; unloads stays 0 because nothing was
    // loaded to undo.
    b->Unload();
    EXPECT_FALSE(b->IsPending());
    EXPECT_TRUE(b->IsUnloaded());
    EXPECT_EQ(Counts().unloads.load(), 0);
    Counts().gate.Open();
    ASSERT_TRUE(WaitDone(a));
    EXPECT_TRUE(a->IsValid());
    EXPECT_TRUE(b->IsUnloaded());
    // Only a's load ran; b's cancelled job never reached the gate.
    EXPECT_EQ(Counts().loads.load(), 1);
    a->Release();
    b->Release();
}

TEST_F(LoaderThreadTest, UnloadWaitsForALoadInFlight)
{
    Counts().gate.Shut();
    nTestResource* a = this->NewAsync("a.dds");
    ASSERT_TRUE(a->Load());
    ASSERT_TRUE(Counts().gate.WaitEntered(1));
    {
        LateOpener opener;
        // a's load is blocked at the gate here, so Unload can only return after the opener lets it
        // finish; loads 1 and unloads 1 below show the finished load was then undone.
        a->Unload();
    }
    EXPECT_TRUE(a->IsUnloaded());
    EXPECT_FALSE(a->IsPending());
    EXPECT_EQ(Counts().loads.load(), 1);
    EXPECT_EQ(Counts().unloads.load(), 1);
    a->Release();
}

TEST_F(LoaderThreadTest, FailedBackgroundLoadStaysUnloadedAndCanBeQueuedAgain)
{
    nTestResource* res = this->NewAsync("fail.dds");
    EXPECT_TRUE(res->Load());
    ASSERT_TRUE(WaitDone(res));
    // A failed background load leaves the resource unloaded and no longer pending, so it can be
    // queued again.
    EXPECT_TRUE(res->IsUnloaded());
    res->SetFilename("good.dds");
    EXPECT_TRUE(res->Load());
    ASSERT_TRUE(WaitDone(res));
    EXPECT_TRUE(res->IsValid());
    // The failed attempt counts as a load too: one for the failed file plus one for the good file
    // gives 2.
    EXPECT_EQ(Counts().loads.load(), 2);
    res->Release();
}

TEST_F(LoaderThreadTest, LastReleaseCancelsAQueuedJob)
{
    Counts().gate.Shut();
    nTestResource* a = this->NewAsync("a.dds");
    nTestResource* b = this->NewAsync("b.dds");
    ASSERT_TRUE(a->Load());
    ASSERT_TRUE(Counts().gate.WaitEntered(1));
    ASSERT_TRUE(b->Load());
    // Releasing queued b drops its job, so after the gate opens loads is still 1.
    EXPECT_TRUE(b->Release());
    Counts().gate.Open();
    ASSERT_TRUE(WaitDone(a));
    EXPECT_EQ(Counts().loads.load(), 1);
    a->Release();
}

TEST_F(LoaderThreadTest, LastReleaseWaitsForALoadInFlight)
{
    Counts().gate.Shut();
    nTestResource* a = this->NewAsync("a.dds");
    ASSERT_TRUE(a->Load());
    ASSERT_TRUE(Counts().gate.WaitEntered(1));
    {
        LateOpener opener;
        // The last Release blocks until the in-flight load ends; unloads 1 shows that load was
        // undone before the object went away, so a is not released again below.
        EXPECT_TRUE(a->Release());
    }
    EXPECT_EQ(Counts().loads.load(), 1);
    EXPECT_EQ(Counts().unloads.load(), 1);
}

TEST_F(LoaderThreadTest, DestroyingTheServerLeavesNoResourceLoadedOrPending)
{
    Counts().gate.Shut();
    nTestResource* a = this->NewAsync("a.dds");
    nTestResource* b = this->NewAsync("b.dds");
    // c is made with NewTest as a Shader instead of with NewAsync, so teardown is checked on a
    // resource apart from the async ones.
    nTestResource* c = this->NewTest("c.dds", nResource::Shader);
    c->SetFilename("c.dds");
    ASSERT_TRUE(c->Load());
    ASSERT_TRUE(a->Load());
    ASSERT_TRUE(Counts().gate.WaitEntered(1));
    ASSERT_TRUE(b->Load());
    {
        LateOpener opener;
        // The server is released with a blocked at the gate and b still queued; rs is cleared
        // because the server is gone.
        this->rs->Release();
        this->rs = nullptr;
    }
    for (nTestResource* res : {a, b, c})
    {
        EXPECT_TRUE(res->IsUnloaded());
        EXPECT_FALSE(res->IsPending());
    }
    // At most three loads (a, b, c): whether b's job ran before the server stopped depends on
    // timing.
    EXPECT_LE(Counts().loads.load(), 3);
    a->Release();
    b->Release();
    c->Release();
}

// Loads, cancels and releases racing the thread: whatever the timing, no
// job survives its resource, no load is left pending, and Unload always
// leaves the resource unloaded.
TEST_F(LoaderThreadTest, LoadsAndUnloadsRacingTheThreadStayConsistent)
{
    const int num = 40;
    nTestResource* res[num];
    for (int i = 0; i < num; i++)
    {
        res[i] = this->NewAsync(("r" + std::to_string(i)).c_str());
    }
    for (int round = 0; round < 5; round++)
    {
        for (int i = 0; i < num; i++)
        {
            EXPECT_TRUE(res[i]->Load());
        }
        // Each round unloads every third resource starting at round % 3: round 0 takes 0, 3, 6…,
        // round 1 takes 1, 4…, round 2 takes 2, 5…, round 3 is back to 0, while the rest may be
        // queued, loading or done.
        for (int i = round % 3; i < num; i += 3)
        {
            res[i]->Unload();
            EXPECT_TRUE(res[i]->IsUnloaded());
            EXPECT_FALSE(res[i]->IsPending());
        }
    }
    // Even-indexed resources are released in whatever state the churn left them, possibly still
    // pending.
    for (int i = 0; i < num; i += 2)
    {
        res[i]->Release();
    }
    // The odd ones must still load fully afterwards, showing the thread keeps serving jobs after
    // the cancels and releases.
    for (int i = 1; i < num; i += 2)
    {
        EXPECT_TRUE(res[i]->Load());
        ASSERT_TRUE(WaitDone(res[i]));
        EXPECT_TRUE(res[i]->IsValid());
        res[i]->Unload();
        res[i]->Release();
    }
}

}  // namespace

namespace
{

/// wait until the loader thread has read the resource (false after 10 s)
bool WaitRead(nUploadTestResource* res)
{
    // Same 10 s, one-millisecond poll as WaitDone, but on the read counter, which rises when the
    // read step is done and before any upload.
    for (int i = 0; (i < 10000) && (res->reads.load() < 1); i++)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return res->reads.load() >= 1;
}

}  // namespace

TEST_F(LoaderThreadTest, AReadOnTheLoaderThreadStaysPendingUntilTheMainThreadUploadsIt)
{
    nUploadTestResource* res = this->NewUpload("big.png");
    ASSERT_TRUE(res->Load());
    ASSERT_TRUE(WaitRead(res));
    // read, not uploaded: however long the main thread takes, it stays pending
    EXPECT_TRUE(res->IsPending());
    EXPECT_TRUE(res->IsUnloaded());
    // reads stays 1 below, so this second Load queued no second read.
    EXPECT_TRUE(res->Load()) << "a pending load is not queued again";
    // The upload runs only here, on the calling thread: the thread ids below show the read ran
    // elsewhere and the upload on the main thread.
    this->rs->UploadLoadedResources();
    EXPECT_FALSE(res->IsPending());
    EXPECT_TRUE(res->IsValid());
    EXPECT_EQ(res->uploads.load(), 1);
    EXPECT_EQ(res->reads.load(), 1);
    EXPECT_NE(res->readThread, std::this_thread::get_id());
    EXPECT_EQ(res->uploadThread, std::this_thread::get_id());
    res->Release();
}

TEST_F(LoaderThreadTest, AnUnloadBetweenReadAndUploadCancelsTheUpload)
{
    nUploadTestResource* res = this->NewUpload("gone.png");
    ASSERT_TRUE(res->Load());
    ASSERT_TRUE(WaitRead(res));
    // The resource has been read but not uploaded; Unload drops that pending upload, so the next
    // UploadLoadedResources uploads nothing.
    res->Unload();
    EXPECT_FALSE(res->IsPending());
    this->rs->UploadLoadedResources();
    EXPECT_EQ(res->uploads.load(), 0);
    EXPECT_TRUE(res->IsUnloaded());
    // and it can be loaded again
    ASSERT_TRUE(res->Load());
    // The upload only happens inside UploadLoadedResources, so the main thread must pump it while
    // waiting; without that the resource would stay pending until the 10000 rounds run out.
    for (int i = 0; (i < 10000) && res->IsPending(); i++)
    {
        this->rs->UploadLoadedResources();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(res->IsValid());
    res->Release();
}
