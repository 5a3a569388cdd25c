"""Key files that follow the program in front: the key recorder and Wine's
Notepad, each linked to its own file, receive that file's key for button 1;
Notepad without a link of its own gets the default's; unsaved changes hold
the switch back until they are saved, while the window is hidden."""
import time

import desktop
import e2e_case
from emulator_files import KeyTable, windows_path
from handle_script import WAIT, report

VK_A, VK_B, VK_C = 0x41, 0x42, 0x43
CMD_SAVE, CMD_PROGRAM_LINKS, PULSE_BOX_ID = 102, 113, 10197
PRESS = [WAIT, report(1, buttons=[1]), report(1)]
LINKS_NAME = "corvantakeys.qvxlinks"


class ProgramLinksTest(e2e_case.EmulatorTestCase):
    def setUp(self):
        super().setUp()
        self.files = {code: self.write_key_file(KeyTable(buttons={1: code}), f"{chr(code)}.qvxkeys")
                      for code in (VK_A, VK_B, VK_C)}

    def write_links(self, *links):
        text = "".join(f"{program}\t{windows_path(self.files[code])}\r\n" for program, code in links)
        (self.folder / LINKS_NAME).write_text(text, encoding="utf-8")

    def assert_title(self, document):
        """The title names the document, with whatever notes, and the handle connected."""
        self.assert_becomes(lambda: self.window_state()[1], f"Corvanta Key Press Emulator {document} - Connected")

    def recorded(self):
        return [(kind, int(code)) for kind, code, _ in self.key_log_lines() if kind in ("down", "up")]

    def press_button_1(self, simulator, received, expected):
        simulator.send("go")
        self.assert_becomes(received, expected)

    def notepad_text(self):
        code, lines = self.window_tool("text", "Notepad", "Edit")
        return lines[0][len("text "):] if code == 0 and lines else None

    def test_each_program_gets_its_own_files_key_and_others_the_defaults(self):
        self.write_settings(last_file=windows_path(self.files[VK_C]), run_by_default=True)
        self.write_links(("key_recorder.exe", VK_A))
        simulator = self.start_simulator(PRESS * 3)
        emulator, _ = self.start_emulator(title=r"\[C\.qvxkeys\] - Connected$")

        # Notepad's link, set in the dialog by keyboard alone; then its picture.
        self.window_tool("command", e2e_case.EMULATOR_CLASS, CMD_PROGRAM_LINKS)
        desktop.focus(desktop.wait_for_window("^Program Links$"))
        desktop.keys("alt+p")
        desktop.type_text("notepad.exe")
        desktop.keys("alt+k", "End", "shift+Home")
        desktop.type_text(windows_path(self.files[VK_B]))
        desktop.keys("alt+s", "alt+p", "Return")
        desktop.wait_for_no_window("^Program Links$")
        self.assertIn(f"notepad.exe\t{windows_path(self.files[VK_B])}\r\n",
                      (self.folder / LINKS_NAME).read_bytes().decode("utf-8"))
        self.window_tool("command", e2e_case.EMULATOR_CLASS, CMD_PROGRAM_LINKS)
        desktop.wait_for_title(desktop.wait_for_window("^Program Links$"), "^Program Links$")
        time.sleep(0.5)  # for the picture only: the list is painted
        desktop.screenshot(*self.window_rect("#32770"), e2e_case.artifact("program-links-dialog.png"))
        self.window_tool("close", "#32770")

        recorder = self.start_recorder()
        self.assert_title("[A.qvxkeys]")
        self.press_button_1(simulator, self.recorded, [("down", VK_A), ("up", VK_A)])
        self.start("notepad", talk=False)
        desktop.wait_for_window(" - Notepad$")
        self.assertEqual(self.window_tool("foreground", "Notepad")[0], 0)
        self.assert_title("[B.qvxkeys]")
        self.press_button_1(simulator, self.notepad_text, "b")
        # A changed links file is read again.
        self.write_links(("key_recorder.exe", VK_A), ("*", VK_C))
        self.assert_title("[C.qvxkeys]")
        self.press_button_1(simulator, self.notepad_text, "bc")
        self.close_emulator(emulator)
        recorder.send("quit")

    def test_unsaved_changes_hold_the_switch_back_until_saved_while_the_window_is_hidden(self):
        self.write_settings(last_file=windows_path(self.files[VK_B]), run_by_default=True)
        self.write_links(("key_recorder.exe", VK_A))
        simulator = self.start_simulator(PRESS * 2)
        emulator = self.start(self.emulator_exe, "--minimized", talk=False)
        self.assert_title("[B.qvxkeys]")
        self.assertEqual(self.window_tool("click", e2e_case.EMULATOR_CLASS, PULSE_BOX_ID)[0], 0)
        self.assert_title("[*B.qvxkeys]")

        recorder = self.start_recorder()
        self.assert_title("[*B.qvxkeys] (not switched: unsaved changes)")
        self.press_button_1(simulator, self.recorded, [("down", VK_B), ("up", VK_B)])
        self.window_tool("command", e2e_case.EMULATOR_CLASS, CMD_SAVE)
        self.assert_title("[A.qvxkeys]")
        self.press_button_1(simulator, self.recorded, [("down", VK_B), ("up", VK_B), ("down", VK_A), ("up", VK_A)])
        self.assertFalse(self.window_state()[0])
        self.close_emulator(emulator)
        recorder.send("quit")


if __name__ == "__main__":
    e2e_case.main()
