#!/usr/bin/env bash
# scripts/demo started twice on a built tree, without a desktop (so it starts
# the application offscreen once): the stand-in server serves on the same
# port both times and says which, the device's settings keep naming it, and
# an unchanged tree is not configured again.
set -euo pipefail

source_dir=${1:?usage: test_demo.sh SOURCE_DIR BUILD_DIR}
build_dir=${2:?usage: test_demo.sh SOURCE_DIR BUILD_DIR}
source "$source_dir/scripts/lib/demo.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The helpers alone: what a server folder holds decides the port.
mkdir -p "$work/helpers"
[[ $(demo_port "$work/helpers") == 0 ]] || fail "a folder without a kept port should ask for any free port"
echo "not a port" >"$work/helpers/port"
[[ $(demo_port "$work/helpers") == 0 ]] || fail "a damaged port file should ask for any free port"
echo 70000 >"$work/helpers/port"
[[ $(demo_port "$work/helpers") == 0 ]] || fail "a number above 65535 is no port"
demo_keep_port "$work/helpers" "http://127.0.0.1:41234/"
[[ $(demo_port "$work/helpers") == 41234 ]] || fail "the port of the server's address should be kept"
if demo_keep_port "$work/helpers" "http://127.0.0.1/" 2>/dev/null; then
    fail "an address without a port should be refused"
fi
[[ $(demo_port "$work/helpers") == 41234 ]] || fail "a refused address should leave the kept port"

run_demo() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        QTX_BUILD_DIR="$build_dir" QTX_STORAGE_DIR="$work/storage" QTX_DEMO_SERVER_DIR="$work/server" \
        "$source_dir/scripts/demo" >"$work/out-$1" 2>&1 || {
        fail "demo run $1 failed"
        sed 's/^/    | /' "$work/out-$1"
    }
}
printed_port() { sed -n 's/^demo: stand-in server at .* (port \([0-9]*\), kept in .*$/\1/p' "$work/out-$1"; }
activation_url() { sed -n 's/^url=\(.*ZorvikActivationServer.*\)$/\1/p' "$work/storage/settings.ini"; }

cache_before=$(stat -c %.9Y "$build_dir/build.ninja")
run_demo 1
first_port=$(printed_port 1)
first_url=$(activation_url)
run_demo 2
second_port=$(printed_port 2)

[[ -n $first_port ]] || fail "the first start should print its port"
[[ $first_port == "$(demo_port "$work/server")" ]] || fail "the printed port should be the kept one"
[[ $second_port == "$first_port" ]] || fail "a restart served on port '$second_port', not '$first_port'"
[[ -n $first_url && $(activation_url) == "$first_url" ]] ||
    fail "the device's activation address changed from '$first_url' to '$(activation_url)'"
[[ $(stat -c %.9Y "$build_dir/build.ninja") == "$cache_before" ]] ||
    fail "an unchanged tree was configured again"
grep -q 'the application started and showed its first screen' "$work/out-2" ||
    fail "the restarted demo should show the first screen"

if ((failures)); then
    echo "$failures checks failed"
    exit 1
fi
echo "demo restarts: all checks passed"
