//------------------------------------------------------------------------------
//  The playing video server on the recording null device: where the
//  picture goes, the frames, keys and end of file that stop it, what it
//  changes on the graphics server and gives back, the files it refuses,
//  and its script commands.
//------------------------------------------------------------------------------
#include "videofixture.h"

#include "tclrun.h"

#include <algorithm>

namespace
{

/// how many recorded device calls begin with the text
int CountCalls(const nNullDevice* dev, const std::string& prefix)
{
    // rfind(prefix, 0) can only match at position 0, so this is a prefix test. The trailing blank
    // in a prefix such as "Draw " keeps longer call names that begin with the same letters from
    // being counted.
    return (int)std::count_if(dev->calls.begin(), dev->calls.end(),
                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

class PlayTest : public VideoTest
{
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        // Every play test starts on an 800x600 display, which the centring numbers below depend
        // on.
        this->OpenDisplay(800, 600);
    }
};

}  // namespace

TEST_F(PlayTest, AVideoWithoutScalingIsCentredAtItsOwnSize)
{
    ASSERT_TRUE(this->video->PlayFile(Fixture("bars320.mpg").c_str()));
    // An unscaled picture is centred at its own size: x = (800 - 320) / 2 = 240 and y = (600 -
    // 240) / 2 = 180.
    EXPECT_EQ(this->video->GetVideoX(), 240);
    EXPECT_EQ(this->video->GetVideoY(), 180);
    EXPECT_EQ(this->video->GetVideoWidth(), 320);
    EXPECT_EQ(this->video->GetVideoHeight(), 240);
}

TEST_F(PlayTest, AScaledVideoCoversTheClientArea)
{
    // With scaling on, the picture is stretched to the whole 800x600 client area from 0,0,
    // whatever the video's own shape.
    this->video->SetEnableScaling(true);
    ASSERT_TRUE(this->video->PlayFile(Fixture("bars320.mpg").c_str()));
    EXPECT_EQ(this->video->GetVideoX(), 0);
    EXPECT_EQ(this->video->GetVideoY(), 0);
    EXPECT_EQ(this->video->GetVideoWidth(), 800);
    EXPECT_EQ(this->video->GetVideoHeight(), 600);
}

TEST_F(PlayTest, AVideoLargerThanTheWindowIsCentredAndCropped)
{
    this->gfx->CloseDisplay();
    this->OpenDisplay(200, 100);
    ASSERT_TRUE(this->video->PlayFile(Fixture("bars320.mpg").c_str()));
    // The same centring formula goes negative, (200 - 320) / 2 = -60 and (100 - 240) / 2 = -70, so
    // the picture hangs over every edge of the window.
    EXPECT_EQ(this->video->GetVideoX(), -60);
    EXPECT_EQ(this->video->GetVideoY(), -70);
}

TEST_F(PlayTest, PlayingTakesTheDisplayAndStoppingGivesItBack)
{
    // The cursor is set to Custom first, so the test can show that Stop restores the earlier
    // visibility and not a default.
    this->gfx->SetCursorVisibility(nGfxServer2::Custom);
    ASSERT_TRUE(this->video->PlayFile(Fixture("bars320.mpg").c_str()));
    EXPECT_TRUE(this->video->IsPlaying());
    // While the video plays, the graphics server is in dialog-box mode and the cursor is hidden.
    // Stop undoes both and releases the one texture it created.
    EXPECT_TRUE(this->gfx->InDialogBoxMode());
    EXPECT_EQ(this->gfx->GetCursorVisibility(), nGfxServer2::None);
    this->video->Stop();
    EXPECT_FALSE(this->gfx->InDialogBoxMode());
    // Playing switches the server's own dialog-box state only; the display mode's flag stays off.
    EXPECT_FALSE(this->gfx->GetDisplayMode().GetDialogBoxMode());
    EXPECT_EQ(this->gfx->GetCursorVisibility(), nGfxServer2::Custom);
    EXPECT_EQ(CountCalls(this->dev, "ReleaseTexture"), 1);
}

TEST_F(PlayTest, EachNewPictureIsUploadedDrawnAndPresentedOnce)
{
    ASSERT_TRUE(this->video->PlayFile(Fixture("bars320.mpg").c_str()));
    // Starting playback creates exactly one texture, at the video's size.
    EXPECT_EQ(CountCalls(this->dev, "CreateTexture 2D 320x240"), 1);
    // The recorded calls are cleared, so the counts below cover only the frames.
    this->dev->calls.clear();
    // Three steps of 0.0001 s add up to far less than one picture's 0.04 s, so only one picture is
    // due. A count of one shows that a frame with no new picture neither uploads, draws nor
    // presents.
    this->Frame({}, 0.0001);
    this->Frame({}, 0.0001);
    this->Frame({}, 0.0001);
    EXPECT_EQ(CountCalls(this->dev, "UploadTexture"), 1);
    EXPECT_EQ(CountCalls(this->dev, "Draw "), 1);
    EXPECT_EQ(CountCalls(this->dev, "Present"), 1);
    // A default frame moves the clock far enough for the next picture, which adds one upload and
    // one present.
    this->Frame();
    EXPECT_EQ(CountCalls(this->dev, "UploadTexture"), 2);
    EXPECT_EQ(CountCalls(this->dev, "Present"), 2);
}

TEST_F(PlayTest, PlaybackEndsByItselfAtTheEndOfTheFile)
{
    ASSERT_TRUE(this->video->PlayFile(Fixture("bars320.mpg").c_str()));
    // The file holds 25 pictures, and the bounds allow one frame either way for timing slack.
    const int frames = this->FramesUntilStopped();
    EXPECT_FALSE(this->video->IsPlaying());
    // a second of 25 pictures, each shown for its 0.04 s
    EXPECT_GE(frames, 24);
    EXPECT_LE(frames, 26);
    EXPECT_FALSE(this->gfx->InDialogBoxMode());
}

TEST_F(PlayTest, AClockJumpPastTheEndStopsAtOnce)
{
    ASSERT_TRUE(this->video->PlayFile(Fixture("bars320.mpg").c_str()));
    // A single 30-second step passes the end of the one-second file, so playback stops in that
    // frame instead of stepping through the remaining pictures.
    this->Frame({}, 30.0);
    EXPECT_FALSE(this->video->IsPlaying());
}

// Holds one key case: name labels the test instance, event is fed in two frames in a row, and
// stops tells whether the second frame should end playback.
struct KeyCase
{
    const char* name;
    KeyEvent event;
    bool stops;
};

class StopKeyTest : public PlayTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(StopKeyTest, AKeyInTheFirstFrameIsIgnoredAndInTheSecondTakenIfItIsAPressOfEscOrSpace)
{
    const KeyCase& c = GetParam();
    ASSERT_TRUE(this->video->PlayFile(Fixture("bars320.mpg").c_str()));
    // Even an Esc press in the first frame after PlayFile is ignored. In the second frame only a
    // key-down of Esc or Space stops; key-up, char events and other keys never do.
    this->Frame({c.event});
    EXPECT_TRUE(this->video->IsPlaying());
    this->Frame({c.event});
    EXPECT_EQ(this->video->IsPlaying(), !c.stops);
}

// The last argument names each instance after its case, so a failure shows for example EscUp and
// not an index.
INSTANTIATE_TEST_SUITE_P(Keys, StopKeyTest,
                         ::testing::Values(KeyCase{"EscDown", {N_INPUT_KEY_DOWN, KeyEsc}, true},
                                           KeyCase{"SpaceDown", {N_INPUT_KEY_DOWN, KeySpace}, true},
                                           KeyCase{"EscUp", {N_INPUT_KEY_UP, KeyEsc}, false},
                                           KeyCase{"EscChar", {N_INPUT_KEY_CHAR, KeyEsc}, false},
                                           KeyCase{"OtherKeyDown", {N_INPUT_KEY_DOWN, KeyA}, false}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(PlayTest, TheEndOfTheFileInTheFrameOfAKeyPressStopsOnce)
{
    ASSERT_TRUE(this->video->PlayFile(Fixture("bars320.mpg").c_str()));
    this->Frame();
    // The Esc press and the end of the file arrive in the same frame. The stop must run once: one
    // texture release and dialog mode left. A later Esc on the stopped server changes nothing.
    this->Frame({{N_INPUT_KEY_DOWN, KeyEsc}}, 30.0);
    EXPECT_FALSE(this->video->IsPlaying());
    EXPECT_FALSE(this->gfx->InDialogBoxMode());
    this->Frame({{N_INPUT_KEY_DOWN, KeyEsc}});
    EXPECT_FALSE(this->video->IsPlaying());
    EXPECT_EQ(CountCalls(this->dev, "ReleaseTexture"), 1);
}

TEST_F(PlayTest, PlayingWhilePlayingStopsTheFirstAndStartsTheSecond)
{
    ASSERT_TRUE(this->video->PlayFile(Fixture("bars320.mpg").c_str()));
    this->Frame();
    // PlayFile while a video plays stops the first one, releasing its texture, and sets up the
    // second at its own 64-pixel width, still in dialog mode.
    ASSERT_TRUE(this->video->PlayFile(Fixture("bars64.mpg").c_str()));
    EXPECT_TRUE(this->video->IsPlaying());
    EXPECT_TRUE(this->gfx->InDialogBoxMode());
    EXPECT_EQ(this->video->GetVideoWidth(), 64);
    EXPECT_EQ(CountCalls(this->dev, "ReleaseTexture"), 1);
    // the second starts afresh: its first frame ignores keys again
    this->Frame({{N_INPUT_KEY_DOWN, KeyEsc}});
    EXPECT_TRUE(this->video->IsPlaying());
}

TEST_F(PlayTest, AVideoPlaysWhenTheDisplayModeAsksForDialogBoxesAndStoppingKeepsThatRequest)
{
    // Here the display mode itself asks for dialog boxes. After Stop that request is still in the
    // mode, while the server's active dialog state is off, so playback clears only the state it
    // set.
    nDisplayMode2 mode = this->gfx->GetDisplayMode();
    mode.SetDialogBoxMode(true);
    this->gfx->SetDisplayMode(mode);
    ASSERT_TRUE(this->video->PlayFile(Fixture("bars64.mpg").c_str()));
    this->video->Stop();
    EXPECT_TRUE(this->gfx->GetDisplayMode().GetDialogBoxMode());
    EXPECT_FALSE(this->gfx->InDialogBoxMode());
}

// file is a fixture name unless it begins with '/'. message is the specific reason expected in the
// log after the common "could not render file" text.
struct RefusedCase
{
    const char* name;
    const char* file;
    const char* message;
};

class RefusedFileTest : public PlayTest, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedFileTest, AFileThatCannotBePlayedReturnsFalseWithAMessageAndChangesNothing)
{
    const RefusedCase& c = GetParam();
    // This first TakeLog throws away earlier output, so the later call holds only what PlayFile
    // logged.
    this->TakeLog();
    const std::string path = c.file[0] == '/' ? c.file : Fixture(c.file);
    EXPECT_FALSE(this->video->PlayFile(path.c_str()));
    EXPECT_FALSE(this->video->IsPlaying());
    EXPECT_FALSE(this->gfx->InDialogBoxMode());
    // System is the starting visibility, so an unchanged cursor shows the refused file took
    // nothing from the display.
    EXPECT_EQ(this->gfx->GetCursorVisibility(), nGfxServer2::System);
    const std::string text = this->TakeLog();
    EXPECT_NE(text.find("nDShowServer::PlayFile(): could not render file"), std::string::npos) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    // Any texture made before the refusal must have been released; equal counts also cover the
    // case where none was made.
    EXPECT_EQ(CountCalls(this->dev, "CreateTexture"), CountCalls(this->dev, "ReleaseTexture"));
    // A frame must still run normally after a refusal, with no video playing.
    this->Frame();
}

// The cases are a missing path, a directory, an MPEG with sound only, a WAV file and a C++ header.
// The first two expect "cannot be opened" and the last two expect "not a video file".
INSTANTIATE_TEST_SUITE_P(Files, RefusedFileTest,
                         ::testing::Values(RefusedCase{"Missing", "nosuchfile.mpg", "cannot be opened"},
                                           RefusedCase{"Directory", "/tmp", "cannot be opened"},
                                           RefusedCase{"SoundOnly", "tone.mpg", "no decodable video stream"},
                                           RefusedCase{"SoundContainer", "tone.wav", "not a video file"},
                                           RefusedCase{"NotAVideo", "../videofixture.h", "not a video file"}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(PlayTest, PicturesLargerThanTheDeviceTexturesAreRefused)
{
    // The null device's texture limit is lowered below 320, so a 320x240 file is refused before
    // the display is taken.
    this->dev->maxTextureSize = 256;
    this->TakeLog();
    EXPECT_FALSE(this->video->PlayFile(Fixture("bars320.mpg").c_str()));
    EXPECT_NE(this->TakeLog().find("its pictures of 320x240 exceed the largest texture (256)"), std::string::npos);
    EXPECT_FALSE(this->gfx->InDialogBoxMode());
}

TEST_F(PlayTest, ADisplayThatCannotDrawRefusesToPlay)
{
    // With the display closed, PlayFile refuses the file and logs "the display cannot draw".
    this->gfx->CloseDisplay();
    EXPECT_FALSE(this->video->PlayFile(Fixture("bars320.mpg").c_str()));
    EXPECT_NE(this->TakeLog().find("the display cannot draw"), std::string::npos);
    EXPECT_FALSE(this->video->IsPlaying());
}

TEST_F(PlayTest, ClosingTheDisplayUnderAPlayingVideoLetsItStopCleanly)
{
    ASSERT_TRUE(this->video->PlayFile(Fixture("bars320.mpg").c_str()));
    this->Frame();
    // the application closes the scene (and with it the display) before the video server
    this->gfx->CloseDisplay();
    // Close must stop the playing video and close the server even though the display is already
    // gone.
    this->video->Close();
    EXPECT_FALSE(this->video->IsPlaying());
    EXPECT_FALSE(this->video->IsOpen());
}

TEST_F(PlayTest, AStreamWithoutTimestampsPlaysByItsFrameRate)
{
    // The .m1v fixture is a bare stream without timestamps. The frame count stays near five, so
    // the timing comes from the stream's frame rate.
    ASSERT_TRUE(this->video->PlayFile(Fixture("bars64.m1v").c_str()));
    const int frames = this->FramesUntilStopped();
    EXPECT_GE(frames, 4);
    EXPECT_LE(frames, 6);
}

TEST_F(PlayTest, ARunningClockSleepsBetweenPicturesInsteadOfSpinning)
{
    // The loop triggers the time server and then the video server directly, without the fixture's
    // Frame. The cap of 10000 ends the loop if playback never stops.
    this->time->LockDeltaT(0.0);
    ASSERT_TRUE(this->video->PlayFile(Fixture("bars64.mpg").c_str()));
    int triggers = 0;
    while (this->video->IsPlaying() && triggers < 10000)
    {
        this->time->Trigger();
        this->video->Trigger();
        triggers++;
    }
    EXPECT_FALSE(this->video->IsPlaying());
    // five pictures: about one Trigger each, plus the end; a spinning loop makes thousands
    EXPECT_LE(triggers, 20);
}

//--- script commands --------------------------------------------------------------------

TEST_F(PlayTest, TheScriptCommandsDriveTheServer)
{
    // The fixture has already opened the server, so a second open is a script error, and so is
    // stop while nothing plays.
    EXPECT_EQ(TclOk(this->script, "/sys/servers/video.isopen"), "true");
    TclFails(this->script, "/sys/servers/video.open");
    EXPECT_EQ(TclOk(this->script, "/sys/servers/video.getenablescaling"), "false");
    TclOk(this->script, "/sys/servers/video.setenablescaling true");
    EXPECT_EQ(TclOk(this->script, "/sys/servers/video.getenablescaling"), "true");
    TclFails(this->script, "/sys/servers/video.stop");
    // playfile answers "true" even while a video plays. A missing file answers "false" without a
    // script error, but an empty argument is a script error.
    EXPECT_EQ(TclOk(this->script, "/sys/servers/video.playfile " + Fixture("bars64.mpg")), "true");
    EXPECT_EQ(TclOk(this->script, "/sys/servers/video.isplaying"), "true");
    EXPECT_EQ(TclOk(this->script, "/sys/servers/video.playfile " + Fixture("bars320.mpg")), "true");
    TclOk(this->script, "/sys/servers/video.stop");
    EXPECT_EQ(TclOk(this->script, "/sys/servers/video.isplaying"), "false");
    EXPECT_EQ(TclOk(this->script, "/sys/servers/video.playfile nosuchfile.mpg"), "false");
    TclFails(this->script, "/sys/servers/video.playfile {}");
    // Closing twice is a script error; after that, open works again and answers "true".
    TclOk(this->script, "/sys/servers/video.close");
    EXPECT_EQ(TclOk(this->script, "/sys/servers/video.isopen"), "false");
    TclFails(this->script, "/sys/servers/video.close");
    EXPECT_EQ(TclOk(this->script, "/sys/servers/video.open"), "true");
}

TEST_F(PlayTest, DeletingAPlayingServerGivesTheDisplayBack)
{
    ASSERT_TRUE(this->video->PlayFile(Fixture("bars64.mpg").c_str()));
    // Deleting the server object from script while it plays must still take it out of dialog-box
    // mode.
    TclOk(this->script, "delete /sys/servers/video");
    EXPECT_FALSE(this->gfx->InDialogBoxMode());
}

TEST_F(PlayTest, TheBaseServerKeepsOnlyItsFlagsAndMayBeDeletedWhileOpenAndPlaying)
{
    // A plain nvideoserver replaces the video server. Its open, playfile and isplaying only set
    // flags: "anything" plays with no file, and the graphics server never enters dialog-box mode.
    TclOk(this->script, "delete /sys/servers/video");
    TclOk(this->script, "new nvideoserver /base");
    EXPECT_EQ(TclOk(this->script, "/base.open"), "true");
    EXPECT_EQ(TclOk(this->script, "/base.playfile anything"), "true");
    EXPECT_EQ(TclOk(this->script, "/base.isplaying"), "true");
    EXPECT_FALSE(this->gfx->InDialogBoxMode());
    // The base server is deleted while open and playing, and creating another one afterwards must
    // still work.
    TclOk(this->script, "delete /base");
    TclOk(this->script, "new nvideoserver /base2");
}
