//------------------------------------------------------------------------------
//  The input server: a Tcl mapping script binds events to states and to
//  script commands; synthetic events fed frame by frame, with the time
//  server stepped, give the per-frame states.
//------------------------------------------------------------------------------
#include "inputfixture.h"

#include "input/ninputmapping.h"
#include "input/ninputstate.h"
#include "kernel/nenv.h"
#include "util/assertdeath.h"

#include <string>
#include <vector>

namespace
{

// The mapping script as a game writes it: one function run between
// beginmap and endmap.
const char* const mapScript = R"(
proc MapTestInput {} {
    set ::mapped {}
    /sys/servers/input.beginmap
    foreach {ev target} {
        keyb0:space.down     jump
        keyb0:space.pressed  run
        keyb0:space.up       land
        keyb0:a.long         charge
        keyb0:a.longdown     chargestart
        keyb0:b.double       dash
        mouse0:btn0.down     btn0_down
        mouse0:btn1.pressed  btn1
        keyb0:esc.down       script:incr\ ::escapes
    } {
        lappend ::mapped [/sys/servers/input.map $ev $target]
    }
    /sys/servers/input.endmap
    return $::mapped
}
set ::escapes 0
)";

// Fixture that defines the mapping script and runs it before each test, so every test starts with
// these nine mappings bound. The Buttons helper reads several states at once for compact frame
// tables.
class MapTest : public InputTest
{
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        Tcl(mapScript);
        // map returns true for each accepted mapping, and the script joins the nine results with
        // spaces.
        EXPECT_EQ(Tcl("MapTestInput"), "true true true true true true true true true");
        // A clean mapping run leaves nothing in the log.
        EXPECT_EQ(TakeLog(), "");
    }

    /// the button of each named state, as a string of 0 and 1
    std::string Buttons(std::initializer_list<const char*> names)
    {
        std::string s;
        // Each state adds one character in argument order, so {"jump", "run", "land"} with jump
        // and run on gives "110".
        for (const char* n : names) s += Button(n) ? '1' : '0';
        return s;
    }
};

}  // namespace

TEST_F(MapTest, DownPressedAndUpFramesOfAHeldKey)
{
    // frame by frame: jump (down), run (pressed), land (up)
    const struct
    {
        // The events are fed before the frame; the states are checked after it, in jump, run, land
        // order.
        std::vector<TestEvent> events;
        const char* states;
    } frames[] = {
        {{}, "000"},
        {{KeyDown(KeySpace)}, "110"},
        {{}, "010"},
        {{KeyDown(KeySpace)}, "010"},  // auto-repeat while held changes nothing
        {{}, "010"},
        {{KeyUp(KeySpace)}, "001"},
        {{}, "000"},
        {{KeyDown(KeySpace), KeyUp(KeySpace)}, "101"},  // press and release in one frame
        {{}, "000"},
    };
    int i = 0;
    for (const auto& f : frames)
    {
        // Link queues each event in the server's event list, to be read by the next frame.
        for (const TestEvent& te : f.events) Link(te.type, te.deviceId, te.index);
        Frame();
        // down is on for one frame and pressed stays on while the key is held; a repeated down
        // while held changes neither. A press and release in the same frame gives down and up but
        // not pressed.
        EXPECT_EQ(Buttons({"jump", "run", "land"}), f.states) << "frame " << i;
        i++;
    }
    // After the last frame the script sees the same state: a button that is off reads "false", and
    // run's slider reads "0.0".
    EXPECT_EQ(Tcl("/sys/servers/input.getbutton jump"), "false");
    EXPECT_EQ(Tcl("/sys/servers/input.getslider run"), "0.0");
}

TEST_F(MapTest, LongPressTurnsOnAfterTheLongPressTime)
{
    // Each Frame steps the time by 0.25 s, as the t values in these comments trace.
    Frame({KeyDown(KeyA)});  // t = 0.25
    EXPECT_EQ(Buttons({"charge", "chargestart"}), "00");
    // At t = 1.25 the key has been held exactly 1.0 s. That is not more than the long time, so
    // both stay off.
    for (int i = 0; i < 4; i++)  // up to t = 1.25: held exactly 1.0 s, not more
    {
        Frame();
        EXPECT_EQ(Buttons({"charge", "chargestart"}), "00") << i;
    }
    // Held 1.25 s, both turn on. long stays on while the key is held; longdown is on only in the
    // frame it turns on.
    Frame();  // t = 1.5
    EXPECT_EQ(Buttons({"charge", "chargestart"}), "11");
    Frame();
    EXPECT_EQ(Buttons({"charge", "chargestart"}), "10");  // longdown lasts one frame
    Frame();
    EXPECT_EQ(Buttons({"charge", "chargestart"}), "10");
    Frame({KeyUp(KeyA)});
    EXPECT_EQ(Buttons({"charge", "chargestart"}), "00");
    Frame();
    EXPECT_EQ(Buttons({"charge", "chargestart"}), "00");

    // the next long press starts afresh, longdown included
    Frame({KeyDown(KeyA)});
    for (int i = 0; i < 4; i++) Frame();
    EXPECT_EQ(Buttons({"charge", "chargestart"}), "00");
    // The release rearms longdown, so the fifth frame of the new press turns both on again.
    Frame();
    EXPECT_EQ(Buttons({"charge", "chargestart"}), "11");
}

TEST_F(MapTest, LongPressTimeIsTakenWhenTheMappingIsMade)
{
    Tcl("/sys/servers/input.setlongpressedtime 0.125");
    // The getter gives back the time just set.
    EXPECT_EQ(Tcl("/sys/servers/input.getlongpressedtime"), "0.125");
    // the existing mapping keeps its 1.0 s, a new one takes 0.125 s
    Tcl("/sys/servers/input.beginmap; /sys/servers/input.map keyb0:a.long quick;"
        "/sys/servers/input.map keyb0:a.long charge; /sys/servers/input.endmap");
    Frame({KeyDown(KeyA)});
    // After one 0.25 s frame the key has been held 0.25 s: more than quick's 0.125 s, but under
    // charge's 1.0 s.
    Frame();
    EXPECT_TRUE(Button("quick"));
    EXPECT_FALSE(Button("charge"));
}

TEST_F(MapTest, DoubleClickNeedsAnEarlierPressWithinTheTime)
{
    // the first press ever is no double click, however soon after start-up
    Frame({KeyDown(KeyB)}, 0.25);
    EXPECT_FALSE(Button("dash"));
    Frame({KeyUp(KeyB)}, 0.1);
    // 0.1 + 0.2 = 0.3 s after the first press, within the 0.5 s double-click time.
    Frame({KeyDown(KeyB)}, 0.2);  // 0.3 s after the first press
    EXPECT_TRUE(Button("dash"));
    Frame({KeyUp(KeyB)}, 0.1);
    // The double click lasts one frame.
    EXPECT_FALSE(Button("dash"));
    Frame({KeyDown(KeyB)}, 0.5);  // 0.6 s after the last press
    EXPECT_FALSE(Button("dash"));
    Frame({KeyUp(KeyB)}, 0.1);
    Frame({KeyDown(KeyB)}, 0.2);
    // The press at 0.6 s starts a new pair, so a press 0.3 s after it is a double click again.
    EXPECT_TRUE(Button("dash"));
}

TEST_F(MapTest, DoubleClickTimeIsASetting)
{
    EXPECT_EQ(Tcl("/sys/servers/input.getdoubleclicktime"), "0.5");
    Tcl("/sys/servers/input.setdoubleclicktime 0.1");
    Tcl("/sys/servers/input.beginmap; /sys/servers/input.map keyb0:b.double fastdash; /sys/servers/input.endmap");
    Frame({KeyDown(KeyB), KeyUp(KeyB)});
    // The frames are 0.25 s apart, longer than the new 0.1 s.
    Frame({KeyDown(KeyB), KeyUp(KeyB)});  // 0.25 s apart: too slow now
    EXPECT_FALSE(Button("fastdash"));
    EXPECT_EQ(input->FindInputState("dash"), nullptr);  // dropped with its mapping
}

TEST_F(MapTest, MouseButtonsMapLikeKeys)
{
    Frame({BtnDown(0), BtnDown(1)});
    EXPECT_EQ(Buttons({"btn0_down", "btn1"}), "11");
    Frame();
    // btn0_down is on for one frame; btn1, a pressed mapping, stays on while the button is held.
    EXPECT_EQ(Buttons({"btn0_down", "btn1"}), "01");
    Frame({BtnUp(0), BtnUp(1)});
    EXPECT_EQ(Buttons({"btn0_down", "btn1"}), "00");
}

TEST_F(MapTest, ScriptCommandRunsOncePerPress)
{
    Frame({KeyDown(KeyEsc)});
    EXPECT_EQ(Tcl("set ::escapes"), "1");
    // A repeated down while the key is held does not run the command again.
    Frame({KeyDown(KeyEsc)});
    Frame();
    EXPECT_EQ(Tcl("set ::escapes"), "1");
    Frame({KeyUp(KeyEsc)});
    // After an up, the next down runs it again.
    Frame({KeyDown(KeyEsc)});
    EXPECT_EQ(Tcl("set ::escapes"), "2");
}

TEST_F(MapTest, AnErrorInABoundScriptIsReportedNotFatal)
{
    Tcl("set ::after 0; /sys/servers/input.beginmap;"
        "/sys/servers/input.map keyb0:esc.down {script:nosuchcommand};"
        "/sys/servers/input.map keyb0:esc.down {script:incr ::after};"
        "/sys/servers/input.endmap");
    // The fixture's script server is set to fail on errors.
    ASSERT_TRUE(this->script->GetFailOnError());
    Frame({KeyDown(KeyEsc)});
    // The failing command does not stop the next command bound to the same event.
    EXPECT_EQ(Tcl("set ::after"), "1");
    // FailOnError is on again after the frame.
    EXPECT_TRUE(this->script->GetFailOnError());
}

TEST_F(MapTest, AtMostSixteenCommandsRunInAFrame)
{
    // Seventeen mappings all bind esc.down, each to its own command.
    Tcl("set ::ran {}; /sys/servers/input.beginmap;"
        "for {set i 1} {$i <= 17} {incr i} { /sys/servers/input.map keyb0:esc.down \"script:lappend ::ran $i\" };"
        "/sys/servers/input.endmap");
    Frame({KeyDown(KeyEsc)});
    // Only the first sixteen run, in mapping order.
    EXPECT_EQ(Tcl("set ::ran"), "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16");
    Frame({KeyUp(KeyEsc)});
    Frame({KeyDown(KeyEsc)});
    // The seventeenth is not carried into later frames: the second press adds sixteen more, giving
    // 32.
    EXPECT_EQ(Tcl("llength $::ran"), "32");  // the queue starts empty each frame
}

TEST_F(MapTest, UnknownModifierIsReportedAndNeverActive)
{
    Tcl("/sys/servers/input.beginmap");
    EXPECT_EQ(Tcl("/sys/servers/input.map keyb0:a.foo never"), "true");
    EXPECT_EQ(TakeLog(), "nInputServer::Map(keyb0:a.foo,never): invalid modifier 'foo'!\n");
    // A mapping with no modifier is accepted without a message.
    EXPECT_EQ(Tcl("/sys/servers/input.map keyb0:a nomod"), "true");  // no modifier: slider only
    Tcl("/sys/servers/input.endmap");
    Frame({KeyDown(KeyA)});
    Frame({KeyUp(KeyA)});
    Frame({KeyDown(KeyA)});
    // Neither the down, the up nor the second down turns on either button.
    EXPECT_FALSE(Button("never"));
    EXPECT_FALSE(Button("nomod"));
}

TEST_F(MapTest, RemappingKeepsMappedAgainAndDropsTheRest)
{
    Frame({KeyDown(KeySpace)});
    // A mapping is named by its event string, an underscore and its target.
    nInputMapping* runMapping = input->FindMapping("keyb0:space.pressed_run");
    ASSERT_NE(runMapping, nullptr);

    // space goes to other states now; "run" stays held across the remap
    Tcl("/sys/servers/input.beginmap;"
        "/sys/servers/input.map keyb0:space.pressed run;"
        "/sys/servers/input.map keyb0:space.down leap;"
        "/sys/servers/input.endmap");
    // A mapping that is mapped again keeps the same object, and with it its state.
    EXPECT_EQ(input->FindMapping("keyb0:space.pressed_run"), runMapping);
    EXPECT_EQ(input->FindMapping("keyb0:space.down_jump"), nullptr);
    EXPECT_EQ(input->FindMapping("keyb0:esc.down_script:incr ::escapes"), nullptr);
    EXPECT_EQ(input->FindInputState("jump"), nullptr);  // no mapping uses it any more
    EXPECT_EQ(input->FindInputState("charge"), nullptr);
    EXPECT_NE(ks->Lookup("/sys/share/input/states/jump"), nullptr);  // its node stays
    // The reference count is the number of mappings that use the state; run now has one.
    EXPECT_EQ(input->FindInputState("run")->GetRefCount(), 1);

    Frame();
    // Space has been held since the first frame, so run stays on after the remap.
    EXPECT_TRUE(Button("run"));  // the press survived the remap
    EXPECT_FALSE(Button("leap"));
    EXPECT_FALSE(Button("jump"));
    Frame({KeyDown(KeyEsc)});
    // Esc is no longer mapped, so the counter stays 0.
    EXPECT_EQ(Tcl("set ::escapes"), "0");
}

TEST_F(MapTest, RemappingToAnotherStateDropsTheStaleOne)
{
    Tcl("/sys/servers/input.beginmap; /sys/servers/input.map keyb0:space.down hop; /sys/servers/input.endmap");
    Frame({KeyDown(KeySpace)});
    EXPECT_TRUE(Button("hop"));
    EXPECT_FALSE(Button("jump"));
    // jump lost its only mapping, so the server no longer holds it.
    EXPECT_EQ(input->FindInputState("jump"), nullptr);
}

TEST_F(MapTest, SharedStateIsKeptWhileAnyMappingHoldsIt)
{
    Tcl("/sys/servers/input.beginmap; /sys/servers/input.map keyb0:space.down jump;"
        "/sys/servers/input.map mouse0:btn2.down jump; /sys/servers/input.endmap");
    // Both mappings hold jump, so its count is 2.
    EXPECT_EQ(input->FindInputState("jump")->GetRefCount(), 2);
    Frame({BtnDown(2)});
    EXPECT_TRUE(Button("jump"));
    Frame({KeyDown(KeySpace)});
    // Each active mapping sets jump; a mapping that is inactive in a frame does not clear what
    // another set in it.
    EXPECT_TRUE(Button("jump"));  // one mapping's reset does not undo the other's press
    Frame();
    // In the next frame neither mapping is active, so jump goes off.
    EXPECT_FALSE(Button("jump"));
}

TEST_F(MapTest, FocusLossReleasesEveryHeldKey)
{
    // A is held too, so charge would have run past its long time.
    Frame({KeyDown(KeySpace), BtnDown(1), KeyDown(KeyA)});
    EXPECT_EQ(Buttons({"run", "btn1"}), "11");
    input->LoseFocus();
    Frame();
    EXPECT_EQ(Buttons({"run", "btn1", "land"}), "001");  // up reported at the next update
    Frame();
    EXPECT_EQ(Buttons({"run", "btn1", "land"}), "000");
    // Six more frames would reach far beyond the 1.0 s long time, but focus loss released A, so
    // charge never turns on.
    for (int i = 0; i < 6; i++) Frame();
    EXPECT_FALSE(Button("charge"));

    // This press comes while the window is unfocused.
    Frame({KeyDown(KeySpace)});
    input->GainFocus();
    Frame();
    // The press made while unfocused does not turn run on after focus returns, and that frame
    // reports space going up.
    EXPECT_EQ(Buttons({"run", "land"}), "01");
}

TEST_F(MapTest, HandledEventsAreIgnored)
{
    // SetHandled marks the event, and the mappings skip it.
    Link(N_INPUT_KEY_DOWN, N_INPUT_KEYBOARD0, KeySpace)->SetHandled();
    Frame();
    EXPECT_FALSE(Button("jump"));
}

TEST_F(MapTest, FlushEmptiesTheFrame)
{
    Link(N_INPUT_KEY_DOWN, N_INPUT_KEYBOARD0, KeySpace);
    // FlushEvents drops the queued event before the frame can read it.
    input->FlushEvents();
    EXPECT_EQ(input->FirstEvent(), nullptr);
    Frame();
    EXPECT_FALSE(Button("jump"));
}

TEST_F(MapTest, SliderOfAnAxisAndAnActiveMappingIsClamped)
{
    // The channel node lets joy0:x parse, naming axis 0 of the device the events below use.
    static_cast<nEnv*>(ks->New("nenv", "/sys/share/input/devs/joy0/channels/x"))->SetS("devid=262144 type=5 axis=0");
    Tcl("/sys/servers/input.beginmap; /sys/servers/input.map joy0:x steer;"
        "/sys/servers/input.map keyb0:a.pressed steer; /sys/servers/input.endmap");
    // An axis mapping without a modifier drives only the slider; the button stays off.
    Frame({{N_INPUT_AXIS_MOVE, 0x40000, 0, 0.7f}});
    EXPECT_FLOAT_EQ(input->GetSlider("steer"), 0.7f);
    EXPECT_FALSE(Button("steer"));
    Frame();  // the axis keeps its last value
    EXPECT_FLOAT_EQ(input->GetSlider("steer"), 0.7f);
    Frame({KeyDown(KeyA)});
    // The axis's 0.7 plus the active key's 1.0 is clamped to 1.0.
    EXPECT_FLOAT_EQ(input->GetSlider("steer"), 1.0f);
    EXPECT_TRUE(Button("steer"));
    // Moves of another axis on the same device, or of another device, leave steer alone.
    Frame({{N_INPUT_AXIS_MOVE, 0x40000, 1, 0.2f}, {N_INPUT_AXIS_MOVE, 0x40001, 0, 0.2f}});  // other axes
    Frame({KeyUp(KeyA), {N_INPUT_AXIS_MOVE, 0x40000, 0, -0.5f}});
    // With the key up, the axis's -0.5 reads 0.0.
    EXPECT_FLOAT_EQ(input->GetSlider("steer"), 0.0f);
    Frame({{N_INPUT_AXIS_MOVE, 0x40000, 0, 0.4f}});
    input->LoseFocus();
    Frame();
    // Focus loss puts the slider at 0, although the axis was last at 0.4.
    EXPECT_FLOAT_EQ(input->GetSlider("steer"), 0.0f);
}

TEST_F(MapTest, MousePositionFollowsTheLastMoveOfMouse0)
{
    EXPECT_EQ(Tcl("/sys/servers/input.getmousepos"), "0.0 0.0");
    // Of two moves of mouse0 in one frame, the later one in the list gives the position.
    nInputEvent* first = Link(N_INPUT_MOUSE_MOVE, N_INPUT_MOUSE0, 0);
    first->SetRelPos(0.1f, 0.2f);
    nInputEvent* last = Link(N_INPUT_MOUSE_MOVE, N_INPUT_MOUSE0, 0);
    last->SetRelPos(0.25f, 0.5f);
    // A move from another mouse device is ignored.
    Link(N_INPUT_MOUSE_MOVE, N_INPUT_MOUSE0 | 1, 0)->SetRelPos(0.9f, 0.9f);
    Frame();
    EXPECT_EQ(Tcl("/sys/servers/input.getmousepos"), "0.25 0.5");
    Frame();  // no move: it stays
    EXPECT_EQ(input->GetMousePos().x, 0.25f);
    EXPECT_EQ(input->GetMousePos().y, 0.5f);
}

TEST_F(MapTest, EventLog)
{
    EXPECT_EQ(Tcl("/sys/servers/input.islogging"), "false");
    Tcl("/sys/servers/input.stoplogging");
    // Stopping when not logging only prints a message.
    EXPECT_EQ(TakeLog(), "not logging!\n");
    Tcl("/sys/servers/input.startlogging; /sys/servers/input.startlogging");
    // A second start prints a message, and logging stays on.
    EXPECT_EQ(TakeLog(), "already logging\n");
    EXPECT_EQ(Tcl("/sys/servers/input.islogging"), "true");

    Link(N_INPUT_KEY_DOWN, N_INPUT_KEYBOARD0, KeyA);
    Link(N_INPUT_KEY_CHAR, N_INPUT_KEYBOARD0, 'a');
    nInputEvent* move = Link(N_INPUT_MOUSE_MOVE, N_INPUT_MOUSE0, 0);
    move->SetAbsPos(320, 240);
    move->SetRelPos(0.5f, 0.5f);
    Link(N_INPUT_AXIS_MOVE, 0x40002, 1, -0.5f);
    Link(N_INPUT_BUTTON_UP, N_INPUT_MOUSE0, 1)->SetAbsPos(3, 4);
    Link(N_INPUT_BUTTON_DOWN, 0x200000 | 1, 0);
    Link(N_INPUT_KEY_UP, 0x100000, 5);
    Link(N_INPUT_KEY_UP, 0x80003, 6);
    Link(N_INPUT_BUTTON_DBLCLICK, N_INPUT_MOUSE0, 0);
    // Each event gives one line: the device id is printed as a name and index (0x40002 as joy2,
    // 0x200000 | 1 as unknown1, 0x100000 as padmouse0, 0x80003 as joymouse3), keys as their codes.
    // The double click has no line of its own and prints "unknown event!".
    Frame();
    EXPECT_EQ(TakeLog(),
              "dev=keyb0 type=key_down key=39\n"
              "dev=keyb0 type=char key=97\n"
              "dev=mouse0 type=mouse_move abs=[320,240] rel=[0.500000,0.500000]\n"
              "dev=joy2 type=axis_move axis=1 val=-0.500000\n"
              "dev=mouse0 type=button_up btn=1 xy=[3,4]\n"
              "dev=unknown1 type=button_down btn=0 xy=[0,0]\n"
              "dev=padmouse0 type=key_up key=5\n"
              "dev=joymouse3 type=key_up key=6\n"
              "unknown event!\n");
    Tcl("/sys/servers/input.stoplogging");
    Link(N_INPUT_KEY_DOWN, N_INPUT_KEYBOARD0, KeyA);
    // After stoplogging, a frame with events logs nothing.
    Frame();
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(MapTest, MouseSettingsPrintWhatTheyAreSetTo)
{
    Tcl("/sys/servers/input.setmousefactor 2.5; /sys/servers/input.setmouseinvert true");
    // Each setter prints the value it was given.
    EXPECT_EQ(TakeLog(), "nInputServer::SetMouseFactor(2.500000)\nnInputServer::SetInvertMouse(true)\n");
    EXPECT_EQ(Tcl("/sys/servers/input.getmousefactor"), "2.5");
    EXPECT_EQ(Tcl("/sys/servers/input.getmouseinvert"), "true");
    EXPECT_EQ(input->GetMouseFactor(), 2.5f);
    EXPECT_TRUE(input->GetInvertMouse());
}

TEST_F(MapTest, BadMappingStringsGiveMessagesAndFalse)
{
    Tcl("/sys/servers/input.beginmap");
    const struct
    {
        const char* mapStr;
        const char* target;
        const char* result;
        const char* log;
    } cases[] = {
        {"keyb0space.down", "x1", "false", "':' expected in input event 'keyb0space'\n"},
        {"joy9:x.down", "x2", "false", ""},
        {"keyb0:nokey.down", "x3", "false", ""},
        {"keyb0:...", "x4", "false", "nInputServer: 'keyb0:' names no channel value\n"},
        {"keyb0:a.", "x5", "true", "nInputServer::Map(keyb0:a.,x5): invalid modifier ''!\n"},
        {"keyb0:a.DOWN", "x6", "true", "nInputServer::Map(keyb0:a.DOWN,x6): invalid modifier 'DOWN'!\n"},
        {"keyb0:a.down", "", "false", "nInputServer::Map(keyb0:a.down,): empty target!\n"},
        {"keyb0:a.down", "script:", "false", "nInputServer::Map(keyb0:a.down,script:): empty script command!\n"},
        {"keyb0:a.down", "a/b", "false", "nInputServer::Map(keyb0:a.down,a/b): state name holds '/' or '.'!\n"},
        {"keyb0:a.down", "..", "false", "nInputServer::Map(keyb0:a.down,..): state name holds '/' or '.'!\n"},
        {"keyb0:a.down", "x..y", "false", "nInputServer::Map(keyb0:a.down,x..y): state name holds '/' or '.'!\n"},
        {"keyb0:a.down", ".", "false", "nInputServer::Map(keyb0:a.down,.): state name holds '/' or '.'!\n"},
        {"", "x7", "false", "':' expected in input event ''\n"},
        {"pre&fix&keyb0:a.down", "x8", "false", ""},  // only the first prefix goes
        {"menu&keyb0:a.down", "x9", "true", ""},
        {"&keyb0:a.up.down", "x10", "true", "nInputServer::Map(&keyb0:a.up.down,x10): invalid modifier 'up.down'!\n"},
    };
    for (const auto& c : cases)
    {
        // The braces pass each string to map as one argument, even when it is empty or holds dots.
        const std::string cmd = std::string("/sys/servers/input.map {") + c.mapStr + "} {" + c.target + "}";
        // The table's rows run in order: a string without ':' or with an unknown device or key is
        // refused. An empty or wrongly cased modifier is accepted with a message. An empty target
        // or command, or a state name with '/' or '.', is refused. Only the first '&' prefix is
        // removed, and the modifier is everything after the first '.'.
        EXPECT_EQ(Tcl(cmd), c.result) << cmd;
        EXPECT_EQ(TakeLog(), c.log) << cmd;
    }
    Tcl("/sys/servers/input.endmap");
    // A refused mapping creates no state and no node.
    EXPECT_EQ(input->FindInputState("x1"), nullptr);  // a refused mapping makes no state
    EXPECT_EQ(ks->Lookup("/sys/share/input/states/x1"), nullptr);
    EXPECT_EQ(ks->Lookup("/sys/share/input/states/a"), nullptr);
    EXPECT_NE(input->FindInputState("x9"), nullptr);
}

TEST_F(MapTest, LongScriptMappingsStayApartAndOverlongStateNamesAreRefused)
{
    // only 31 characters of the mapping string are read, but the name
    // keeps all of both strings, so long commands stay apart
    const std::string pad(600, ' ');
    Tcl("set ::long {}; /sys/servers/input.beginmap;"
        "/sys/servers/input.map keyb0:space.down {script:lappend ::long 1" + pad + "};"
        "/sys/servers/input.map keyb0:space.down {script:lappend ::long 2" + pad + "};"
        "/sys/servers/input.endmap");
    // The mapping's name keeps the whole command, 600 spaces included.
    ASSERT_NE(input->FindMapping(("keyb0:space.down_script:lappend ::long 1" + pad).c_str()), nullptr);
    Frame({KeyDown(KeySpace)});
    // Both commands are kept apart and run in mapping order.
    EXPECT_EQ(Tcl("set ::long"), "1 2");

    const std::string longState(400, 's');
    Tcl("/sys/servers/input.beginmap");
    EXPECT_EQ(Tcl("/sys/servers/input.map keyb0:space.down " + longState), "true");
    // A 400-character state name is accepted, while a 600-character one is refused.
    EXPECT_EQ(Tcl("/sys/servers/input.map keyb0:space.down " + std::string(600, 's')), "false");
    EXPECT_EQ(TakeLog(), "nInputServer::Map(keyb0:space.down," + std::string(600, 's') + "): state name too long!\n");
    Tcl("/sys/servers/input.endmap");
    Frame({KeyUp(KeySpace)});
    Frame({KeyDown(KeySpace)});
    // After a fresh press, the long-named state works like any other.
    EXPECT_TRUE(Button(longState.c_str()));
}

TEST_F(MapTest, MappingRunOutOfOrderIsAScriptError)
{
    // TclFails returns the script error text.
    EXPECT_EQ(TclFails("/sys/servers/input.endmap"), "v_endmap_v: endmap without beginmap");
    EXPECT_EQ(TclFails("/sys/servers/input.map keyb0:a.down x"), "b_map_ss: map outside a beginmap/endmap run");
    Tcl("/sys/servers/input.beginmap");
    TakeLog();
    // a run left open (its script failed) is ended by the next one
    Tcl("/sys/servers/input.beginmap");
    EXPECT_EQ(TakeLog(), "nInputServer: beginmap inside a beginmap/endmap run, the open run is ended first\n");
    Tcl("/sys/servers/input.endmap");
    // Ending the open run, which mapped nothing, dropped every earlier mapping.
    EXPECT_EQ(input->FindMapping("keyb0:space.down_jump"), nullptr);  // the run above mapped nothing
}

TEST_F(MapTest, BadTimesAreScriptErrors)
{
    for (const char* value : {"-1", "nan", "inf"})
    {
        // Negative, NaN and infinite times are each rejected as script errors.
        TclFails(std::string("/sys/servers/input.setlongpressedtime ") + value);
        TclFails(std::string("/sys/servers/input.setdoubleclicktime ") + value);
    }
    TclFails("/sys/servers/input.setmousefactor nan");
    // The rejected values leave the settings as they were.
    EXPECT_EQ(input->GetLongPressedTime(), 1.0);
    EXPECT_EQ(input->GetDoubleClickTime(), 0.5);
    EXPECT_EQ(input->GetMouseFactor(), 1.0f);
}

TEST_F(MapTest, UnknownStatesReadFalseAndZeroAndAreNotMade)
{
    EXPECT_EQ(Tcl("/sys/servers/input.getbutton nosuch"), "false");
    EXPECT_EQ(Tcl("/sys/servers/input.getslider nosuch"), "0.0");
    // An empty name reads false as well.
    EXPECT_EQ(Tcl("/sys/servers/input.getbutton {}"), "false");
    EXPECT_EQ(input->FindInputState("nosuch"), nullptr);
    // Reading a state does not create its node.
    EXPECT_EQ(ks->Lookup("/sys/share/input/states/nosuch"), nullptr);
}

TEST_F(MapTest, CommandThatDeletesTheServerEndsItAfterTheFrame)
{
    Tcl("/sys/servers/input.beginmap;"
        "/sys/servers/input.map keyb0:esc.down {script:delete /sys/servers/input};"
        "/sys/servers/input.map keyb0:esc.down {script:set ::after 1};"
        "/sys/servers/input.endmap");
    Link(N_INPUT_KEY_DOWN, N_INPUT_KEYBOARD0, KeyEsc);
    // The frame is run by hand, the time server and then the input server, so nothing reads states
    // after the server has gone.
    time->Trigger();
    input->Trigger(time->GetTime());
    EXPECT_EQ(ks->Lookup("/sys/servers/input"), nullptr);
    // The command after the one that deleted the server still runs in that frame.
    EXPECT_EQ(Tcl("set ::after"), "1");
    // The pointer is cleared because the object it named has been deleted.
    input = nullptr;
}

TEST_F(MapTest, CommandsWithoutAScriptServerAreReportedAndDropped)
{
    // The script server is released, so bound commands have nothing to run on.
    script->Release();
    script = nullptr;
    TakeLog();
    Frame({KeyDown(KeyEsc)});
    // The command is reported in the log and dropped.
    EXPECT_EQ(TakeLog(), "nInputServer: no script server to run 'incr ::escapes'\n");
}

TEST_F(MapTest, ServerDiesWithItsMappingsAndStates)
{
    Frame({KeyDown(KeySpace)});
    input->Release();
    input = nullptr;
    EXPECT_EQ(ks->Lookup("/sys/servers/input"), nullptr);
    // a new server finds the device trees as they were
    input = static_cast<nInputServer*>(ks->New("ninputserver", "/sys/servers/input"));
    nInputEvent tmpl;
    // A new server still parses device events, so the device trees outlived the old server.
    EXPECT_TRUE(input->ParseEvent("keyb0:space", &tmpl));
    // States from the old server's mappings are not carried over.
    EXPECT_EQ(input->FindInputState("jump"), nullptr);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(MapTest, MappingRunOutOfOrderFromCodeIsFatal)
{
    // Calls made from code in the wrong order fail an assertion that names the condition.
    EXPECT_ASSERT_DEATH(input->EndMap(), "this->inBeginMap");
    EXPECT_ASSERT_DEATH(input->Map("keyb0:a.down", "x"), "this->inBeginMap");
    input->BeginMap();
    EXPECT_ASSERT_DEATH(input->BeginMap(), "!this->inBeginMap");
    input->EndMap();
}
