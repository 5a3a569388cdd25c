/*
 * Drives the main window's program-link feature through a fake foreground API. Each test sets the
 * window, process, program name and integrity levels the fake reports, then sends the link-watch
 * timer message directly so that one watch step runs at once. It then reads the title and first
 * button key to see which key file is loaded. Dialog tests arm a zero-delay thread timer before
 * opening the links dialog, so that a script kept in a global runs inside the dialog's modal loop.
 */
#include "main_window_fixture.h"

#include <functional>
#include <optional>

#include "links/program_links.h"
#include "ui/links/foreground_api.h"
#include "ui/links/link_watcher.h"
#include "ui/links/links_dialog.h"
#include "ui/main_window/command_ids.h"
#include "ui/main_window/dpi_scale.h"
#include "ui/main_window/title_text.h"

namespace {

constexpr DWORD MEDIUM = SECURITY_MANDATORY_MEDIUM_RID;
constexpr DWORD HIGH = SECURITY_MANDATORY_HIGH_RID;

// Puts a program of another process, at an integrity level, in front; or
// this program's own window, or nothing.
class FakeForeground : public ForegroundApi {
public:
    HWND front = nullptr;
    DWORD processId = 4242;
    std::string program = "game.exe";
    std::optional<DWORD> ownLevel = MEDIUM;
    std::optional<DWORD> level = MEDIUM;

    HWND foregroundWindow() override { return front; }
    DWORD processOf(HWND) override { return processId; }
    std::string programName(DWORD) override { return program; }
    // Gives ownLevel for this test process and level for any other id, so a case can set each side
    // separately.
    std::optional<DWORD> integrityLevel(DWORD id) override { return id == GetCurrentProcessId() ? ownLevel : level; }
};

std::function<void(HWND)> dialogScript;

// Runs inside the dialog's own message loop; whatever the script did, the
// dialog ends.
void CALLBACK runDialogScript(HWND, UINT, UINT_PTR timer, DWORD)
{
    // A thread timer with no window repeats until it is killed, so it is stopped first and the
    // script runs once.
    KillTimer(nullptr, timer);
    const HWND dialog = FindWindowA("#32770", LINKS_DIALOG_TITLE);
    if (dialog != nullptr)
        dialogScript(dialog);
    // The cancel is posted after the script so that the modal dialog returns, and runDialog's
    // sendCommand can come back.
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

class ProgramLinksTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The fake is installed before the base SetUp builds the window, and it is removed only
        // after the base TearDown.
        useForegroundApi(&foreground);
        MainWindowTest::SetUp();
        race = keyFileWithFirstButton("race.qvxkeys", 'R');
        any = keyFileWithFirstButton("any.qvxkeys", 'Y');
        foreground.front = GetDesktopWindow();
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        std::remove(linksFilePath().c_str());
        useForegroundApi(nullptr);
    }

    void bringForward(const char* program, DWORD processId = 4242)
    {
        foreground.front = window;  // any window but the desktop's
        foreground.program = program;
        foreground.processId = processId;
        tick();
    }

    // Sending WM_TIMER with the watcher's id runs one watch step now, without waiting for the real
    // timer.
    void tick() { SendMessageA(window, WM_TIMER, LINK_WATCH_TIMER_ID, 0); }

    void runDialog(std::function<void(HWND)> script)
    {
        dialogScript = std::move(script);
        // The timer is armed first because sendCommand stays in the modal dialog until the dialog
        // closes.
        SetTimer(nullptr, 0, 0, runDialogScript);
        sendCommand(CMD_PROGRAM_LINKS);
    }

    static void click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

    FakeForeground foreground;
    std::string race;
    std::string any;
};

}  // namespace

TEST_F(ProgramLinksTest, TheProgramInFrontGetsItsFileUnlessThatWouldLoseChangesOrCannotBeRead)
{
    storeProgramLinks({{"game.exe", race}, {"*", any}});
    const struct {
        const char* program;
        DWORD processId;
        bool boxOpen;
        bool modified;
        const char* title;
        uint16_t firstKey;
    } steps[] = {
        {"GAME.EXE", 4242, false, false, "[race.qvxkeys] - Not Connected", 'R'},
        {"other.exe", 4242, true, false, "[race.qvxkeys] - Not Connected", 'R'},
        {"other.exe", 4242, false, true, "[*race.qvxkeys] (not switched: unsaved changes) - Not Connected", 'R'},
        {"", GetCurrentProcessId(), false, true, "[*race.qvxkeys] (not switched: unsaved changes) - Not Connected",
         'R'},
        {"", GetCurrentProcessId(), false, false, "[race.qvxkeys] - Not Connected", 'R'},
        {"other.exe", 4242, false, false, "[any.qvxkeys] - Not Connected", 'Y'},
    };
    // GAME.EXE still matches game.exe despite case. Steps in this process's own window keep
    // race.qvxkeys and drop the note once the document is unmodified. An unmodified other.exe
    // falls through to the "*" link.
    for (const auto& step : steps) {
        // A disabled main window stands for an open box, and no switch is expected while it is
        // disabled.
        EnableWindow(window, !step.boxOpen);
        documentState.modified = step.modified;
        bringForward(step.program, step.processId);
        EXPECT_EQ(title(), std::string(BASE_TITLE) + " " + step.title) << step.program;
        EXPECT_EQ(keyTable.buttonKeys[0], step.firstKey) << step.program;
    }
    // Neither the desktop nor a moment without a foreground window asks for a file.
    for (const HWND front : {GetDesktopWindow(), HWND{}}) {
        foreground.front = front;
        foreground.program = "game.exe";
        tick();
        EXPECT_EQ(keyTable.buttonKeys[0], 'Y');
    }
    EXPECT_TRUE(prompts.shown.empty());

    // lost.qvxkeys does not exist, so the switch fails, the title names the file and any.qvxkeys
    // stays loaded.
    storeProgramLinks({{"game.exe", path("lost.qvxkeys")}});
    bringForward("game.exe");
    EXPECT_EQ(title(),
              std::string(BASE_TITLE) + " [any.qvxkeys] (not switched: cannot read lost.qvxkeys) - Not Connected");
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ProgramLinksTest, AProgramAtAHigherIntegrityLevelIsNamed)
{
    const struct {
        std::optional<DWORD> own;
        std::optional<DWORD> foreign;
        std::string note;
    } cases[] = {
        {MEDIUM, HIGH, " (keys blocked: game.exe runs as administrator)"},
        {HIGH, HIGH, ""},
        {MEDIUM, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        foreground.ownLevel = c.own;
        foreground.level = c.foreign;
        bringForward("game.exe");
        // With no links stored, the title names no file. Only a foreign level above this program's
        // own adds the note; an unknown level adds none.
        EXPECT_EQ(title(), std::string(BASE_TITLE) + c.note + " - Not Connected");
    }
}

TEST_F(ProgramLinksTest, TheDialogSetsChangesAndRemovesLinksAtTheWindowsDpi)
{
    documentState.filePath = race;
    // The answers are taken in order: the program browse gets the exe path and the key-file choice
    // gets any.
    prompts.openAnswers = {"C:\\games\\Flight Sim.exe", any};
    uiDpi = 144;
    runDialog([&](HWND dialog) {
        RECT ok{};
        GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
        EXPECT_EQ(ok.right - ok.left, scaleToDpi(80, 144));
        click(dialog, LINKS_BROWSE_PROGRAM);
        click(dialog, LINKS_SET);
        click(dialog, LINKS_CHOOSE_KEY_FILE);
        click(dialog, LINKS_SET_DEFAULT);
        SetDlgItemTextA(dialog, LINKS_PROGRAM, "");
        click(dialog, LINKS_SET);
        EXPECT_EQ(prompts.shown.size(), 1u);
        LVITEMA first{};
        first.stateMask = first.state = LVIS_SELECTED;
        // Selecting item 0, the Flight Sim.exe link, puts its bare name in the program field.
        SendDlgItemMessageA(dialog, LINKS_LIST, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&first));
        char program[64] = {};
        GetDlgItemTextA(dialog, LINKS_PROGRAM, program, sizeof program);
        EXPECT_STREQ(program, "Flight Sim.exe");
        click(dialog, LINKS_REMOVE);
        click(dialog, IDOK);
    });
    uiDpi = BASE_DPI;
    // The links held in memory and those read back from the file must both hold only the default
    // link.
    for (const ProgramLinks& links : {programLinks(), *readLinksFile(linksFilePath())}) {
        ASSERT_EQ(links.size(), 1u);
        EXPECT_EQ(links[0].program + " " + links[0].keyFile, "* " + any);
    }

    // Remove is clicked with nothing selected, and then the posted cancel closes the dialog, so
    // the saved link survives.
    runDialog([&](HWND dialog) { click(dialog, LINKS_REMOVE); });
    EXPECT_EQ(programLinks().size(), 1u);
}
