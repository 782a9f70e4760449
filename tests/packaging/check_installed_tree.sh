#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR with the prefix the package uses and checks what
# lands there as a desktop and a user meet it.
# Usage: check_installed_tree.sh BUILD_DIR EXPECTED_FILE_LIST CMAKE
set -euo pipefail
build=$1
expected=$2
cmake=$3

work=$(mktemp -d /tmp/veltrane-install-XXXXXX)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root=$work/root
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >"$work/install.log" ||
    { cat "$work/install.log"; fail "cmake --install"; }

# Exactly the files the package is meant to hold, nothing left over from a build.
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/files.txt"
diff -u <(sort "$expected") "$work/files.txt" || fail "installed files differ from $expected"
[ -x "$root/usr/bin/kestrune" ] && [ -x "$root/usr/bin/tarvello" ] || fail "programs not executable"

desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml ||
    fail "appstreamcli validate"

# Every launcher starts an installed program and shows an installed icon at every size.
for launcher in "$root"/usr/share/applications/*.desktop; do
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$launcher")
    icon=$(sed -n 's/^Icon=//p' "$launcher")
    [ -x "$root/usr/bin/$exec_name" ] || fail "$launcher starts $exec_name, which is not installed"
    for size in 16 22 24 32 48 64 128 256; do
        png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
        [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "$png is not $size px"
    done
done
grep -q '^Name\[ko\]=모기 퇴치용 프로그램$' "$root/usr/share/applications/kestrune.desktop" ||
    fail "kestrune's launcher has no Korean name"

# The manual pages render without a warning.
for page in "$root"/usr/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done

# --version and --help answer without a screen or a sound device: DISPLAY is unset, so opening
# the display would end the program with status 1 instead.
answer() {
    env -u DISPLAY VELTRANE_DISPLAY=x11 VELTRANE_AUDIO=alsa:no-such-device "$@"
}
version=$(answer "$root/usr/bin/kestrune" --version) || fail "kestrune --version failed"
[ "$version" = "kestrune (Veltrane) $(sed -n 's/^veltrane (\(.*\)).*/\1/p;q' \
    "$(dirname "$0")/../../packaging/changelog")" ] || fail "kestrune --version said: $version"
help=$(answer "$root/usr/bin/tarvello" ignored --help) || fail "tarvello --help failed"
[ "$(head -n1 <<<"$help")" = "Usage: tarvello [--help] [--version]" ] ||
    fail "tarvello --help said: $help"
grep -q 'VELTRANE_DISPLAY' <<<"$help" || fail "tarvello --help names no environment"

# The installed kestrune starts on the headless screen, other arguments ignored, and saves its
# sweep numbers at launch into the settings folder it is given.
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime VELTRANE_DISPLAY=headless \
    VELTRANE_AUDIO=null "$root/usr/bin/kestrune" --unknown-option >"$work/kestrune.log" 2>&1 &
pid=$!
key=$work/config/veltrane/registry/HKEY_LOCAL_MACHINE/SOFTWARE/Korvath/Veltrane
saved() { compgen -G "$key/*Step" >/dev/null; }
for _ in $(seq 600); do
    saved && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/kestrune.log"; fail "kestrune ended at start"; }
    sleep 0.05
done
saved || { cat "$work/kestrune.log"; fail "kestrune saved no settings in 30 s"; }
echo "package_installed_tree: $(wc -l <"$work/files.txt") files checked"
