#!/usr/bin/env python3
"""Checks the release as a user gets it.
  check_release.py zip <zip> <folder>: unpacks the zip into the folder:
    exactly the program and README.txt (Windows line endings), the program's
    VERSIONINFO naming the version in the zip's name.
  check_release.py msi <msi>: the installer needs no administrator rights and
    gives Installed apps the program's icon (neither shows under Wine).
  check_release.py installed <version> <folder>: in the Wine prefix of
    WINEPREFIX, the installer of that version put the folder's files into the
    user's programs folder and registered the Start menu entry, the file type
    and the Installed apps entry; prints the registered open command's program.
  check_release.py removed: nothing of the program is left but its settings
    files beside where it was."""
import pathlib
import re
import struct
import subprocess
import sys
import zipfile

EXE = "CorvantaKeyPressEmulator.exe"
NAME = "Corvanta Key Press Emulator"
PUBLISHER = "Corvanta Dynamics, Inc."
SETTINGS_FILES = {"corvantakeys.qvxconfig", "corvantakeys.qvxlinks"}
CLASSES = "HKEY_CURRENT_USER\\Software\\Classes\\"
FILE_TYPE_KEYS = [CLASSES + ".qvxkeys", CLASSES + "Corvanta.KeyCodeFile"]
OWN_KEY = "HKEY_CURRENT_USER\\Software\\Corvanta Dynamics"
RUN_KEY = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"
UNINSTALL_KEYS = [root + "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
                  for root in ("HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE")]
ELEVATION_NOT_REQUIRED = 8  # a bit of the summary's word count
STRINGS = {"ProductName": NAME, "FileDescription": NAME, "OriginalFilename": EXE}
FIXED_INFO_SIGNATURE = 0xFEEF04BD


def version_blocks(data, offset, end):
    """(key, value bytes, value type, children offset, block end) of each
    VERSIONINFO block from offset to end."""
    while offset + 6 <= end:
        length, value_length, value_type = struct.unpack_from("<HHH", data, offset)
        if length == 0:
            return
        key_end = data.index(b"\0\0", offset + 6)
        while (key_end - offset) % 2:
            key_end = data.index(b"\0\0", key_end + 1)
        key = data[offset + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        size = value_length * 2 if value_type == 1 else value_length
        yield key, data[value_at:value_at + size], value_type, (value_at + size + 3) & ~3, offset + length
        offset = (offset + length + 3) & ~3


def version_info(exe):
    """The fixed file version as text and the string table of the VERSIONINFO."""
    data = exe.read_bytes()
    start = data.find("VS_VERSION_INFO".encode("utf-16-le")) - 6
    if start < 0:
        sys.exit(f"{EXE} carries no VERSIONINFO")
    root = next(version_blocks(data, start, len(data)))
    key, fixed, _, children, end = root
    signature, _, ms, ls = struct.unpack_from("<IIII", fixed)
    if signature != FIXED_INFO_SIGNATURE:
        sys.exit("VERSIONINFO has no fixed file information")
    fixed_version = f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}"
    strings = {}
    for key, _, _, table_at, table_end in version_blocks(data, children, end):
        if key == "StringFileInfo":
            for _, _, _, entry_at, entry_end in version_blocks(data, table_at, table_end):
                for name, value, _, _, _ in version_blocks(data, entry_at, entry_end):
                    strings[name] = value.decode("utf-16-le").rstrip("\0")
    return fixed_version, strings


def check_zip(zip_path, folder):
    match = re.fullmatch(r"CorvantaKeyPressEmulator-(\d+\.\d+\.\d+)-win64\.zip", zip_path.name)
    if not match:
        sys.exit(f"{zip_path.name} is not named like a release")
    version = match.group(1)
    with zipfile.ZipFile(zip_path) as archive:
        names = sorted(archive.namelist())
        if names != sorted([EXE, "README.txt"]):
            sys.exit(f"the zip holds {names}")
        archive.extractall(folder)
    readme = (folder / "README.txt").read_bytes()
    if readme.count(b"\n") != readme.count(b"\r\n") or b"\r\n" not in readme:
        sys.exit("README.txt is not in Windows line endings")
    fixed_version, strings = version_info(folder / EXE)
    expected = dict(STRINGS, FileVersion=version, ProductVersion=version)
    wrong = {name: strings.get(name) for name, value in expected.items() if strings.get(name) != value}
    if fixed_version != version or wrong or not strings.get("LegalCopyright"):
        sys.exit(f"VERSIONINFO: version {fixed_version}, strings {strings}; expected {version}, {expected}")
    print(f"{zip_path.name}: {EXE} ({(folder / EXE).stat().st_size} bytes, version {version}) and README.txt")


def msiinfo(*arguments):
    return subprocess.run(["msiinfo", *arguments], check=True, capture_output=True, text=True).stdout


def check_msi(msi):
    word_count = int(re.search(r"^Source: (\d+)", msiinfo("suminfo", str(msi)), re.M).group(1))
    if not word_count & ELEVATION_NOT_REQUIRED:
        sys.exit(f"{msi.name} asks for administrator rights (word count {word_count})")
    properties = dict(line.split("\t")[:2] for line in msiinfo("export", str(msi), "Property").splitlines()[3:])
    icon = properties.get("ARPPRODUCTICON")
    if f"Icon.{icon}" not in msiinfo("streams", str(msi)).split():
        sys.exit(f"{msi.name}: no icon for Installed apps ({icon})")
    print(f"{msi.name}: {msi.stat().st_size} bytes, per user without administrator rights, icon {icon}")


def wine(*command):
    return subprocess.run(["wine", *command], capture_output=True, text=True, errors="replace")


def unix_path(windows_path):
    return pathlib.Path(subprocess.run(["winepath", "-u", windows_path], check=True, capture_output=True,
                                       text=True).stdout.strip())


def user_folder(variable):
    """A folder of the prefix's user (%LOCALAPPDATA%, %APPDATA%), as Windows names it."""
    return wine("cmd", "/c", f"echo %{variable}%").stdout.strip()


def registry(key):
    """Every key under key (itself included) with its values, {} when it does not exist."""
    keys = {}
    values = None
    for line in wine("reg", "query", key, "/s").stdout.splitlines():
        if line.startswith("HKEY_"):
            values = keys.setdefault(line.strip(), {})
        elif line.startswith("    ") and values is not None:
            name, _, data = (line.strip().split("    ", 2) + ["", ""])[:3]
            values[name] = data
    return keys


def uninstall_entries():
    entries = {}
    for key in UNINSTALL_KEYS:
        entries.update({name: values for name, values in registry(key).items() if values.get("DisplayName") == NAME})
    return entries


def shortcut_target_and_icon(link):
    """The target path and the icon location of a shell link (.lnk) file."""
    data = link.read_bytes()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & 0x1:  # an item ID list
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & 0x2:  # link info, with the local base path and its suffix
        size, _, _, _, base_at, _, suffix_at = struct.unpack_from("<7I", data, at)
        target = "".join(data[at + offset:data.index(b"\0", at + offset)].decode("latin-1")
                         for offset in (base_at, suffix_at))
        at += size
    wide = flags & 0x80
    texts = {}
    for bit in (0x4, 0x8, 0x10, 0x20, 0x40):  # name, relative path, working folder, arguments, icon
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0] * (2 if wide else 1)
            # Wine counts a terminating NUL, which Windows leaves out.
            texts[bit] = data[at + 2:at + 2 + count].decode("utf-16-le" if wide else "latin-1").rstrip("\0")
            at += 2 + count
    return target, texts.get(0x40, "")


def install_folder():
    return f"{user_folder('LOCALAPPDATA')}\\Programs\\{NAME}"


def start_menu_entry():
    return unix_path(f"{user_folder('APPDATA')}\\Microsoft\\Windows\\Start Menu\\Programs\\{NAME}.lnk")


def check_installed(version, folder):
    program = f"{install_folder()}\\{EXE}"
    installed = unix_path(install_folder())
    names = {path.name for path in installed.iterdir()} - SETTINGS_FILES
    if names != {EXE, "README.txt"}:
        sys.exit(f"{installed} holds {sorted(names)}")
    for name in names:
        if (installed / name).read_bytes() != (folder / name).read_bytes():
            sys.exit(f"the installed {name} differs from the zip's")
    target, icon = shortcut_target_and_icon(start_menu_entry())
    if target != program or not icon or not unix_path(icon).is_file():
        sys.exit(f"the Start menu entry leads to {target} with the icon {icon}")
    file_type = {key: values.get("(Default)") for top in FILE_TYPE_KEYS for key, values in registry(top).items()}
    expected = {FILE_TYPE_KEYS[0]: "Corvanta.KeyCodeFile", FILE_TYPE_KEYS[1]: "Corvanta Key Code File",
                FILE_TYPE_KEYS[1] + "\\DefaultIcon": f"{program},0",
                FILE_TYPE_KEYS[1] + "\\shell\\open\\command": f'"{program}" "%1"'}
    if any(file_type.get(key) != value for key, value in expected.items()):
        sys.exit(f"the file type is registered as {file_type}")
    entries = list(uninstall_entries().values())
    if len(entries) != 1 or entries[0].get("DisplayVersion") != version or entries[0].get("Publisher") != PUBLISHER:
        sys.exit(f"Installed apps lists {entries}")
    print(f"installed {version}: {EXE} and README.txt, Start menu entry, file type, Installed apps entry",
          file=sys.stderr)
    print(program)


def check_removed():
    installed = unix_path(install_folder())
    left = {path.name for path in installed.iterdir()} if installed.exists() else set()
    keys = [key for key in FILE_TYPE_KEYS + [OWN_KEY] if registry(key)]
    run = registry(RUN_KEY).get(RUN_KEY, {}).get(NAME)
    if left - SETTINGS_FILES or start_menu_entry().exists() or keys or run or uninstall_entries():
        sys.exit(f"left behind: {sorted(left)}, Start menu entry {start_menu_entry().exists()}, keys {keys}, "
                 f"Run value {run}, Installed apps {uninstall_entries()}")
    print(f"removed: only {sorted(left)} stay")


def main():
    command, arguments = sys.argv[1], [pathlib.Path(argument) for argument in sys.argv[2:]]
    if command == "zip":
        check_zip(*arguments)
    elif command == "msi":
        check_msi(*arguments)
    elif command == "installed":
        check_installed(sys.argv[2], arguments[1])
    elif command == "removed":
        check_removed()
    else:
        sys.exit(__doc__)


main()
