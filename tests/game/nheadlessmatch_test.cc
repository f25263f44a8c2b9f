//------------------------------------------------------------------------------
//  Whole matches on the game application itself: the program's kernel and
//  servers, headless, with the clock locked to 1/60 s a frame, the random
//  generator seeded and the mouse driven frame by frame (forward, a
//  punch every 20 frames). The data's procedures record their calls.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "headlessgame.h"

#include "kernel/ipctestclient.h"

#include "application/nconserver.h"
#include "audio3/nsound3.h"
#include "game/nai.h"
#include "game/nbar.h"
#include "game/nfist2.h"
#include "game/ngame.h"
#include "game/nplayer.h"
#include "mathlib/nmath.h"
#include "game/ntimerserver.h"
#include "gfx2/ngfxserver2.h"
#include "gui/nguiserver.h"
#include "gui/nguitextureview.h"
#include "gui/nguiwindow.h"
#include "input/ninputevent.h"
#include "kernel/nenv.h"
#include "kernel/nipcaddress.h"
#include "kernel/nkernelserver.h"
#include "kernel/nremoteserver.h"
#include "kernel/nscriptserver.h"
#include "nopenal/nopenalobj.h"
#include "nopenal/nopenalserver.h"
#include "gui/nguibutton.h"
#include "gui/nguiskin.h"
#include "game/nguifloattextlabel.h"
#include "resource/nresource.h"
#include "resource/nresourceserver.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

/// the player's prototype and where the match's gains go
const char* const Me = "/usr/players/me";

int Count(const std::vector<std::string>& v, const char* s)
{
    return (int)std::count(v.begin(), v.end(), std::string(s));
}

nEnv* Env(nKernelServer* ks, const std::string& path)
{
    return static_cast<nEnv*>(ks->Lookup(path.c_str()));
}

/// an int or a float nenv as a number
float Number(nKernelServer* ks, const std::string& path)
{
    nEnv* e = Env(ks, path);
    if (!e) return NAN;
    return e->GetType() == nArg::Int ? (float)e->GetI() : e->GetF();
}

bool InMatch()
{
    return nGame::HasInstance() && nGame::Instance()->IsMatchRunning() && nPlayer::HasInstance() &&
           nAI::HasInstance();
}

/// what one frame of a match showed
struct Punch
{
    int frame;
    float scaledTime;
    float energyBefore;
    float energyAfter;
    float expected;
};

/// the player's input and what the match did, frame by frame
class MatchDriver
{
public:
    explicit MatchDriver(HeadlessGame& game) : game(game)
    {
        game.App()->beforeFrame = [this](int f) { this->Before(f); };
        game.App()->afterFrame = [this](int f) { this->After(f); };
    }

    void Before(int f)
    {
        this->game.PlayerInput(f);
        this->wasIdle = InMatch() && nPlayer::Instance()->GetLeftFist()->GetState() == nFist2::Idle;
        this->energy = InMatch() ? nPlayer::Instance()->GetEnergy() : 0.0f;
    }

    void After(int f)
    {
        this->frameTimes.push_back(this->game.App()->GetFrameTime());
        for (const std::string& c : this->game.TakeCalls())
        {
            this->calls.push_back(c);
            this->trace.push_back(std::to_string(f) + " " + c);
        }
        if (!InMatch()) return;
        nGame* match = nGame::Instance();
        nPlayer* p = nPlayer::Instance();
        nAI* ai = nAI::Instance();
        this->scaled += match->GetFrameDt();
        if (this->wasIdle && p->GetLeftFist()->GetState() != nFist2::Idle)
        {
            // the boxer's frame recovers energy before the input punches
            const float rate = Number(this->game.Kernel(), std::string(Me) + "/energy-rec-rate");
            const float recovered = std::min(this->energy + rate * match->GetFrameDt(), p->GetEnergyMax());
            const float cost = p->GetStrength() * p->GetFistMass() * 0.1f;
            this->punches.push_back(Punch{f, this->scaled, this->energy, p->GetEnergy(), recovered - cost});
        }
        if (match->IsSlowMotion() && this->finalBlow < 0) this->finalBlow = f;
        if (this->finalBlow >= 0 && this->stopped < 0 && match->GetTimeMultiplier() == 0.0f) this->stopped = f;
        if (f % 30 == 0)
        {
            char text[160];
            snprintf(text, sizeof(text), "%d state %.3f %.3f %.3f %.3f", f, p->GetHealth(), p->GetEnergy(),
                     ai->GetHealth(), ai->GetTransform().gettranslation().x);
            this->trace.push_back(text);
        }
    }

    HeadlessGame& game;
    std::vector<double> frameTimes;
    std::vector<std::string> calls;
    std::vector<std::string> trace;
    std::vector<Punch> punches;
    float scaled = 0.0f;
    int finalBlow = -1;
    int stopped = -1;

private:
    bool wasIdle = false;
    float energy = 0.0f;
};

/*
 * HeardDb --
 *     Results: how much quieter than its own gain the listener hears the
 *     source where both stand now, in dB (0: at full volume), by OpenAL's
 *     default distance model (inverse distance, clamped), which the audio
 *     server keeps.
 */
float HeardDb(ALuint source)
{
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_INVERSE_DISTANCE_CLAMPED);
    ALint relative = AL_FALSE;
    alGetSourcei(source, AL_SOURCE_RELATIVE, &relative);
    ALfloat pos[3] = {}, listener[3] = {};
    alGetSourcefv(source, AL_POSITION, pos);
    if (!relative) alGetListenerfv(AL_POSITION, listener);
    const float dx = pos[0] - listener[0], dy = pos[1] - listener[1], dz = pos[2] - listener[2];
    ALfloat ref = 1.0f, maxDist = 0.0f, rolloff = 1.0f;
    alGetSourcef(source, AL_REFERENCE_DISTANCE, &ref);
    alGetSourcef(source, AL_MAX_DISTANCE, &maxDist);
    alGetSourcef(source, AL_ROLLOFF_FACTOR, &rolloff);
    const float dist = std::clamp(std::sqrt(dx * dx + dy * dy + dz * dz), ref, std::max(ref, maxDist));
    return 20.0f * std::log10(ref / (ref + rolloff * (dist - ref)));
}

/// the OpenAL source of the current skin's click sound, 0 without one
ALuint ClickSource()
{
    nGuiSkin* skin = nGuiServer::Instance()->GetSkin();
    nSound3* snd = skin ? skin->GetSound(nGuiSkin::ButtonClick) : nullptr;
    nOpenALServer* audio = static_cast<nOpenALServer*>(nKernelServer::Instance()->Lookup("/sys/servers/audio"));
    if (!snd || !audio) return 0;
    return audio->GetSource(static_cast<nOpenALObj*>(snd)->GetSourceIndex());
}

class HeadlessMatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->home = HeadlessGame::MakeHome();
        ASSERT_FALSE(this->home.empty());
    }
    void TearDown() override { std::filesystem::remove_all(this->home); }

    /// a game on the home, open, seeded
    std::unique_ptr<HeadlessGame> OpenGame(unsigned seed)
    {
        auto game = std::make_unique<HeadlessGame>(this->home);
        EXPECT_TRUE(game->Open()) << game->log.text;
        HeadlessGame::PinLoadedLibraries();
        n_srand(seed);
        return game;
    }

    /// a match of the frames given, then the main menu, without the match's input
    void MatchThenMenu(HeadlessGame& game, int frames)
    {
        {
            MatchDriver driver(game);
            game.Run(frames);
            EXPECT_TRUE(InMatch());
        }
        game.App()->beforeFrame = nullptr;
        game.App()->afterFrame = nullptr;
        game.Script("/theApp.setstate main_menu");
        game.Run(2);
    }

    /// a skin whose click is the file, current, and a button over the whole screen in a window
    /// that has the focus (as a menu's window has it)
    void ClickableSkin(HeadlessGame& game, const char* file)
    {
        EXPECT_EQ(game.Script("set skin [/sys/servers/gui.newskin clicks]; $skin.setsound ButtonClick " +
                              std::string(file) + "; /sys/servers/gui.setskin $skin"),
                  "");
        nGuiWindow* window = nGuiServer::Instance()->NewWindow("nguiwindow", true);
        ASSERT_NE(window, nullptr);
        window->SetRect(rectangle(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)));
        nKernelServer* ks = game.Kernel();
        ks->PushCwd(window);
        nGuiButton* button = static_cast<nGuiButton*>(ks->New("nguibutton", "clickme"));
        ks->PopCwd();
        button->SetRect(rectangle(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)));
        button->Show();
    }

    /// a click in the middle of the screen, as the player's mouse makes it
    static void Click(HeadlessGame& game)
    {
        game.MoveMouse(0.5f, 0.5f);
        game.LeftButton(true);
        game.Run(1);
        game.LeftButton(false);
        game.Run(1);
    }

    /// the trace of a seeded match of a fixed length
    std::vector<std::string> Trace(unsigned seed, int frames)
    {
        std::filesystem::remove(this->home + "players.n2");
        std::filesystem::copy_file(std::string(HEADLESS_DATA_DIR) + "/players.n2", this->home + "players.n2");
        auto game = this->OpenGame(seed);
        MatchDriver driver(*game);
        game->Run(frames);
        return driver.trace;
    }

    std::string home;
};

}  // namespace

TEST_F(HeadlessMatchTest, AWonMatchOnTheGameApplication)
{
    auto game = this->OpenGame(5);
    ASSERT_TRUE(game->App()->IsOpen());
    MatchDriver driver(*game);
    // into the match and on until the opponent is down and time stands
    for (int i = 0; i < 120 && driver.stopped < 0; i++) game->Run(30);
    std::string seen;
    for (const std::string& t : driver.trace) seen += t + "\n";
    ASSERT_GE(driver.finalBlow, 0) << "no final blow in 3600 frames:\n" << seen << game->log.text.substr(0, 3000);
    ASSERT_GE(driver.stopped, 0);
    game->Run(30);
    ASSERT_TRUE(InMatch());
    EXPECT_TRUE(nPlayer::Instance()->HasWon());

    // the clock: every frame 1/60 s
    for (double dt : driver.frameTimes) ASSERT_NEAR(dt, 1.0 / 60.0, 1e-6);
    // the scripts: the menu led into the match, the match was won once
    EXPECT_EQ(Count(driver.calls, "ShowMainMenu"), 1);
    EXPECT_EQ(Count(driver.calls, "MapGameInput"), 1);
    EXPECT_EQ(Count(driver.calls, "OnGameStateEnter"), 1);
    EXPECT_EQ(Count(driver.calls, "ShowYouWon"), 1);
    EXPECT_EQ(Count(driver.calls, "ShowYouLost"), 0);
    // no punch in the start phase; each punch paid its cost
    ASSERT_FALSE(driver.punches.empty());
    for (const Punch& p : driver.punches)
    {
        SCOPED_TRACE(p.frame);
        EXPECT_GE(p.scaledTime, 1.5f);
        EXPECT_NEAR(p.energyAfter, p.expected, 1e-3f);
        EXPECT_LT(p.energyAfter, p.energyBefore);
    }
    // time runs out within 40 frames of the final blow
    EXPECT_LE(driver.stopped - driver.finalBlow, 40);
    // nothing stopped the player with a box, with a sound device or without
    EXPECT_EQ(game->log.messages, 0) << game->log.text.substr(0, 3000);

    // the player leaves for the menu, as its button would
    const int scoreBefore = (int)Number(game->Kernel(), std::string(Me) + "/score");
    game->Script("/theApp.setstate main_menu");
    game->Run(2);
    EXPECT_FALSE(nPlayer::HasInstance());
    EXPECT_FALSE(nAI::HasInstance());
    EXPECT_EQ(Count(driver.calls, "ShowPreStartWindow"), 1);
    nKernelServer* ks = game->Kernel();
    ASSERT_NE(ks->Lookup(nPlayer::BufferPath), nullptr);
    const float gained = Number(ks, std::string(nPlayer::BufferPath) + "/score");
    EXPECT_GT(gained, 0.0f);
    EXPECT_EQ(Number(ks, std::string(Me) + "/score"), scoreBefore + gained);
    EXPECT_EQ(Number(ks, std::string(Me) + "/next-enemy"), 1.0f);
    float steps = 0.0f;
    for (const char* k : {"health", "energy", "energy-rec-rate", "strike-length", "strength", "fist-mass",
                          "move-speed", "lightness", "accuracy"})
    {
        const float v = Number(ks, std::string(nPlayer::BufferPath) + "/" + k);
        EXPECT_NEAR(v, std::round(v), 1e-3) << k;
        steps += v;
    }
    EXPECT_NEAR(steps, 5.0f, 1e-3);
    const float strength = Number(ks, std::string(Me) + "/strength");
    game.reset();

    // the match state saved the players; the next game loads them and boxes the next opponent
    ASSERT_TRUE(std::filesystem::exists(this->home + "players.n2"));
    auto next = this->OpenGame(5);
    MatchDriver nextDriver(*next);
    next->Run(5);
    ks = next->Kernel();
    EXPECT_EQ(Number(ks, std::string(Me) + "/next-enemy"), 1.0f);
    EXPECT_EQ(Number(ks, std::string(Me) + "/score"), scoreBefore + gained);
    EXPECT_FLOAT_EQ(Number(ks, std::string(Me) + "/strength"), strength);
    ASSERT_TRUE(InMatch());
    EXPECT_STREQ(nAI::Instance()->GetProto()->GetName(), "_ai1");
}

TEST_F(HeadlessMatchTest, TheSameSeedGivesTheSameMatchAndAnotherSeedAnotherOne)
{
    const auto a = this->Trace(11, 300);
    const auto b = this->Trace(11, 300);
    const auto c = this->Trace(12, 300);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(HeadlessMatchTest, ThirtyRestartsLeaveTheResourceAndSoundCountsWhereTheyWere)
{
    auto game = this->OpenGame(3);
    MatchDriver driver(*game);
    game->Run(10);
    ASSERT_TRUE(InMatch());
    nResourceServer* rs = nResourceServer::Instance();
    nOpenALServer* audio = static_cast<nOpenALServer*>(game->Kernel()->Lookup("/sys/servers/audio"));
    ASSERT_NE(audio, nullptr);
    auto counts = [&] {
        std::vector<int> n;
        for (int type = 1; type <= nResource::Other; type <<= 1) n.push_back(rs->GetNumResources(type));
        n.push_back(audio->GetNumSources());
        n.push_back(audio->GetNumBuffers());
        n.push_back(nTimerServer::Instance()->GetNumTimers());
        int widgets = 0;
        for (nRoot* c = nGuiServer::Instance()->GetRootWindowPointer()->GetHead(); c; c = c->GetSucc()) widgets++;
        n.push_back(widgets);
        return n;
    };
    const std::vector<int> before = counts();
    for (int i = 0; i < 30; i++)
    {
        game->Script("/theApp/appstates/game.restart");
        game->Run(3);
    }
    ASSERT_TRUE(InMatch());
    EXPECT_EQ(counts(), before);
}

TEST_F(HeadlessMatchTest, ACursorThatIsNoImageAndAMissingBarTextureAreReportedAndTheMatchGoesOn)
{
    // the health bar's fill is missing, the energy bar's is a text file
    std::filesystem::remove(this->home + "textures/health-bar.png");
    {
        std::ofstream text(this->home + "textures/energy-bar.png");
        text << "not a picture\n";
    }
    auto game = this->OpenGame(7);
    MatchDriver driver(*game);
    game->Run(10);
    ASSERT_TRUE(InMatch()) << game->log.text.substr(0, 3000);
    const std::string& log = game->log.text;
    for (const char* file : {"textures:health-bar.png", "textures:energy-bar.png"})
    {
        SCOPED_TRACE(file);
        const std::string line = std::string("nBar: failed to load texture '") + file + "'";
        const size_t first = log.find(line);
        EXPECT_NE(first, std::string::npos);
        EXPECT_EQ(log.find(line, first + 1), std::string::npos);
        EXPECT_NE(log.find(std::string("could not load texture file '") + file + "'"), std::string::npos);
    }
    // the bars draw nothing of their own but their frames and trails still show
    nPlayer* player = nPlayer::Instance();
    EXPECT_EQ(player->GetHealthBar()->GetBar()->GetTexture(), nullptr);
    EXPECT_EQ(player->GetEnergyBar()->GetBar()->GetTexture(), nullptr);
    EXPECT_NE(player->GetHealthBar()->GetTrail()->GetTexture(), nullptr);

    // a cursor file that is not an image, as a person at the console might give
    const std::string cursor = this->home + "startup.tcl";
    game->Script("/sys/servers/gfx.setmousecursor " + cursor + " 0 0");
    game->Script("/sys/servers/gfx.setcursorvisibility custom");
    const int before = game->App()->GetFrame();
    game->Run(20);
    EXPECT_EQ(game->App()->GetFrame(), before + 20);
    ASSERT_TRUE(InMatch());
    EXPECT_NE(game->Script("/sys/servers/time.gettime").find_first_of("0123456789"), std::string::npos);
    const std::string line = "could not load the mouse cursor '" + cursor + "'";
    const size_t first = log.find(line);
    EXPECT_NE(first, std::string::npos) << log.substr(0, 3000);
    EXPECT_EQ(log.find(line, first + 1), std::string::npos);
    EXPECT_EQ(nGfxServer2::Instance()->GetCursorVisibility(), nGfxServer2::Custom);
    EXPECT_FALSE(nGfxServer2::Instance()->GetMouseCursor().IsLoaded());
}

TEST_F(HeadlessMatchTest, AnOpponentPrototypeCutShortIsReportedAndTheMatchGoesOnAgainstAnUnbuiltOpponent)
{
    // the file ends inside a quoted text: a script error while the library loads
    const std::string file = this->home + "objects/_ai0.n2";
    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t quote = text.find('"');
    ASSERT_NE(quote, std::string::npos);
    std::ofstream(file, std::ios::trunc) << text.substr(0, quote + 2);
    auto game = this->OpenGame(9);
    ASSERT_TRUE(game->App()->IsOpen());
    MatchDriver driver(*game);
    game->Run(40);
    ASSERT_TRUE(InMatch()) << game->log.text.substr(0, 3000);
    EXPECT_NE(game->log.text.find("_ai0.n2"), std::string::npos) << game->log.text.substr(0, 3000);
    EXPECT_NE(game->log.text.find("'/usr/lib/objects/_ai0' is not usable"), std::string::npos);
    EXPECT_EQ(nAI::Instance()->GetLeftFist(), nullptr);
    EXPECT_TRUE(std::isfinite(nPlayer::Instance()->GetHealth()));
}

namespace
{

/// the file's text cut just after the first occurrence of the mark
std::string CutAfter(const std::string& file, const std::string& mark)
{
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find(mark);
    return at == std::string::npos ? text : text.substr(0, at + mark.size());
}

}  // namespace

TEST_F(HeadlessMatchTest, ALightAndSoundsCutShortAreReportedWithTheirLinesAndTheMatchGoesOnWithoutThem)
{
    // the light ends inside a quoted text, one sound inside a quoted text,
    // another just after a brace's opening of a command that never ends
    std::filesystem::create_directories(this->home + "lights");
    std::ofstream(this->home + "lights/stdlight.n2") << "# ---\n# $parser:ntclserver$ $class:ntransformnode$\n# ---\n"
                                                        "new nlightnode light\n\tsel light\n\t.setvector \"LightDiffuse";
    const std::string env = CutAfter(this->home + "sounds/env.n2", ".sets \"sound");
    std::ofstream(this->home + "sounds/env.n2", std::ios::trunc) << env;
    std::ofstream(this->home + "sounds/hit.n2", std::ios::app) << "if {1} {\n";
    auto game = this->OpenGame(11);
    MatchDriver driver(*game);
    game->Run(40);
    ASSERT_TRUE(InMatch()) << game->log.text.substr(0, 3000);
    const std::string& log = game->log.text;
    for (const char* file : {"lights:stdlight.n2 line 6", "sound:env.n2 line 6", "sound:hit.n2 line"})
    {
        EXPECT_NE(log.find(std::string("in file ") + file), std::string::npos) << file << "\n" << log.substr(0, 3000);
    }
    EXPECT_NE(log.find("nGame: the light 'lights:stdlight.n2' does not load"), std::string::npos);
    EXPECT_NE(log.find("nGame: the sound 'sound:env.n2' cannot be made"), std::string::npos);
    EXPECT_NE(log.find("nGame: the sound 'sound:hit.n2' cannot be made"), std::string::npos);
    // the other sounds are there; the match plays on
    const int before = game->App()->GetFrame();
    game->Run(20);
    EXPECT_EQ(game->App()->GetFrame(), before + 20);
    EXPECT_TRUE(InMatch());
}

TEST_F(HeadlessMatchTest, ScriptsThatNoLongerRunStopTheGameWithAMessageAndExitCodeOne)
{
    // one of Tcl's own commands renamed at the console (the engine's own
    // are put back): the match's script procedures fail when the match
    // starts, and a script the game needs is fatal; the game ends
    // cleanly, not by a signal
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto game = this->OpenGame(13);
            HeadlessGame::ConsoleLine("rename set ::x");
            MatchDriver driver(*game);
            game->Run(10);
        },
        ::testing::ExitedWithCode(1), "Tcl error 'unknown command 'set''");
}

TEST_F(HeadlessMatchTest, ConsoleAndRemoteLinesThatWaitForEverStopAtTheTimeLimitAndTheFramesGoOn)
{
    auto game = this->OpenGame(17);
    MatchDriver driver(*game);
    game->Run(5);
    ASSERT_TRUE(InMatch());
    // the remote port on a port of this test's own (the game's fixed one may be another's)
    nRemoteServer* remote = static_cast<nRemoteServer*>(game->Kernel()->Lookup("/sys/servers/remote"));
    ASSERT_NE(remote, nullptr);
    if (remote->IsOpen()) remote->Close();
    std::string portName;
    for (int i = 0; i < 100 && !remote->IsOpen(); i++)
    {
        portName = "headless-" + std::to_string(getpid()) + "-" + std::to_string(i);
        remote->Open(portName.c_str());
    }
    ASSERT_TRUE(remote->IsOpen());
    IpcTestClient client;
    ASSERT_TRUE(client.Connect(nIpcAddress::PortFromName(portName.c_str())));
    ASSERT_TRUE(client.SendStrings({"~handshake " + portName, "vwait ::neverset", "after 100000", "expr {6 * 7}"}));
    const std::string limit = "time limit of " + std::to_string(nScriptServer::UserTimeLimitMs) + " ms exceeded";
    // the listener thread hands the commands over when it gets to them: a
    // count of frames could all run before it does on a loaded machine
    std::vector<std::string> replies;
    PollUntil(
        [&] {
            game->Run(1);
            for (std::string r = client.ReadString(0); r != "<timeout>"; r = client.ReadString(0)) replies.push_back(r);
            return replies.size() >= 3;
        },
        30000);
    EXPECT_EQ(replies, (std::vector<std::string>{limit, limit, "42"}));

    // the console's line stops the same way, reported in the log
    game->log.text.clear();
    HeadlessGame::ConsoleLine("vwait ::neverset");
    EXPECT_NE(game->log.text.find("*** Tcl error '" + limit + "'"), std::string::npos) << game->log.text;
    const int before = game->App()->GetFrame();
    game->Run(10);
    EXPECT_EQ(game->App()->GetFrame(), before + 10);
    EXPECT_TRUE(InMatch());
}

TEST_F(HeadlessMatchTest, ARenderPathThatHidesItsNestingInDeclarationsStopsTheStartWithAMessage)
{
    // each level hides its closing tag in a declaration's quoted value, so
    // TinyXML would recurse 60000 levels deep and overflow the stack
    std::string text = "<RenderPath name=\"deep\" shaderPath=\"home:data/shaders\">";
    for (int i = 0; i < 60000; i++) text += "<a><?xml version=\"></a>\"?>";
    std::ofstream(this->home + "data/shaders/renderpath.xml", std::ios::trunc) << text;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HeadlessGame game(this->home);
            game.Open();
        },
        ::testing::ExitedWithCode(1), "could not open render path file 'home:data/shaders/renderpath.xml'");
}

// The match's camera moves the listener away from the origin; the GUI's
// click, started after the match, is heard at its own volume all the same,
// also when the sound is set again.
TEST_F(HeadlessMatchTest, AClickAfterAMatchIsHeardAtItsOwnVolumeWhereverTheMatchLeftTheListener)
{
    auto game = this->OpenGame(7);
    this->MatchThenMenu(*game, 120);
    ALfloat listener[3] = {};
    alGetListenerfv(AL_POSITION, listener);
    ASSERT_GT(std::sqrt(listener[0] * listener[0] + listener[1] * listener[1] + listener[2] * listener[2]), 2.0f)
        << "the match's camera did not move the listener";
    this->ClickableSkin(*game, "sound:tick.wav");
    for (int round = 0; round < 2; round++)
    {
        SCOPED_TRACE(round);
        if (round == 1)
        {
            // the sound set again makes a new sound object
            game->Script("/sys/share/rsrc/skins/clicks.setsound ButtonClick sound:tick.wav");
        }
        Click(*game);
        const ALuint source = ClickSource();
        ASSERT_NE(source, 0u);
        ALint state = AL_INITIAL;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        EXPECT_NE(state, AL_INITIAL) << "the click did not start its sound";
        ALfloat gain = 0.0f;
        alGetSourcef(source, AL_GAIN, &gain);
        EXPECT_FLOAT_EQ(gain, 1.0f);
        EXPECT_NEAR(HeardDb(source), 0.0f, 0.01f);
    }
}

// A click file the audio server cannot use is reported by the first
// click only, as the loader's reason and the skin's line, until the sound
// is set again.
TEST_F(HeadlessMatchTest, AClickSoundWhoseFileCannotBeUsedIsReportedAtTheFirstClickOnly)
{
    auto game = this->OpenGame(7);
    this->MatchThenMenu(*game, 30);
    this->ClickableSkin(*game, "sound:click.mp3");
    const auto count = [&game](const std::string& what) {
        size_t n = 0;
        for (size_t at = game->log.text.find(what); at != std::string::npos; at = game->log.text.find(what, at + 1)) n++;
        return n;
    };
    for (int i = 0; i < 5; i++) Click(*game);
    EXPECT_EQ(count("could not load sound file 'sound:click.mp3'"), 1u) << game->log.text;
    EXPECT_EQ(count("Unknown format: 'mp3'"), 1u);
    game->Script("/sys/share/rsrc/skins/clicks.setsound ButtonClick sound:click.mp3");
    for (int i = 0; i < 3; i++) Click(*game);
    EXPECT_EQ(count("could not load sound file 'sound:click.mp3'"), 2u);
    EXPECT_EQ(count("Unknown format: 'mp3'"), 2u);
}

// Where a hit puts the damage number, it rises by half a screen per second
// of match time while it fades: frame by frame through a match, up past
// the HUD's upper part as far as it gets.
TEST_F(HeadlessMatchTest, TheDamageNumberRisesHalfAScreenPerSecondOfMatchTimeFromWhereTheHitPutIt)
{
    auto game = this->OpenGame(5);
    MatchDriver driver(*game);
    struct Sample
    {
        bool shown;
        float top;
        float health;
        float alpha;
        float dt;
    };
    std::vector<Sample> samples;
    game->App()->afterFrame = [&driver, &samples](int f) {
        driver.After(f);
        if (!InMatch() || !nAI::Instance()->GetLabel()->HasLabel()) return;
        const nGuiTextLabel* l = nAI::Instance()->GetLabel()->GetLabel();
        samples.push_back(Sample{l->IsShown(), l->GetRect().v0.y, nAI::Instance()->GetHealth(),
                                 l->GetColor().w, nGame::Instance()->GetFrameDt()});
    };
    game->Run(900);
    int risen = 0;
    float highest = 1.0f;
    for (size_t i = 1; i < samples.size(); i++)
    {
        const Sample& a = samples[i - 1];
        const Sample& b = samples[i];
        // a frame with a hit places the label anew
        if (!a.shown || !b.shown || a.health != b.health || b.alpha >= a.alpha) continue;
        SCOPED_TRACE(i);
        EXPECT_NEAR(b.top, a.top - 0.5f * b.dt, 1e-4f);
        highest = std::min(highest, b.top);
        risen++;
    }
    EXPECT_GT(risen, 20) << "too few frames with the number shown";
    EXPECT_LT(highest, 0.14f) << "the number never rose above where the HUD's upper part starts";
}
