#!/usr/bin/env bash
# Runs scripts/deps against a stand-in dpkg and apt-get (and, where a case
# wants one, sudo) on a PATH that holds nothing else, as a user who is not
# root: the checks are whether it installs only what is missing, through
# what, and what it says when nothing can install.
set -euo pipefail

source_dir=${1:?usage: test_deps.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
# A copy of the script itself: a fresh clone in root's home is not readable by
# the unprivileged user the cases run as.
cp "$source_dir/scripts/deps" "$work/deps"
chmod 755 "$work/deps"

failures=0
fail() {
    echo "FAIL: $case_name: $*"
    sed 's/^/    | /' "$state/out" || true
    failures=$((failures + 1))
}

# One case: a fresh state folder, the packages dpkg does not have, whether a
# sudo exists, and whether the case runs as root.
run_case() {
    case_name=$1 missing=$2 with_sudo=$3 as=$4
    state="$work/$case_name"
    bin="$state/bin"
    mkdir -p "$bin"
    printf '%s\n' $missing >"$state/missing"
    : >"$state/calls"
    cat >"$bin/dpkg" <<'STANDIN'
#!/usr/bin/env bash
[[ $1 == -s ]] || exit 2
if grep -qx -- "$2" "$STATE/missing"; then
    echo "dpkg-query: package '$2' is not installed" >&2
    exit 1
fi
printf 'Package: %s\nStatus: install ok installed\n' "$2"
# A record longer than a pipe holds, as some packages' are: a reader that stops
# at the status line must not make the check fail.
printf 'Description: %*s\n' 100000 ''
STANDIN
    cat >"$bin/apt-get" <<'STANDIN'
#!/usr/bin/env bash
echo "apt-get uid=$(id -u) $*" >>"$STATE/calls"
if [[ $1 == install ]]; then
    : >"$STATE/missing"
fi
STANDIN
    if [[ $with_sudo == yes ]]; then
        cat >"$bin/sudo" <<'STANDIN'
#!/usr/bin/env bash
echo "sudo $*" >>"$STATE/calls"
exec "$@"
STANDIN
    fi
    # Before the links to the real tools go in, so no chmod can reach those.
    chmod -R a+rwX "$state"
    chmod 755 "$bin" "$bin"/*
    for tool in bash env grep id cat; do
        ln -s "$(command -v "$tool")" "$bin/$tool"
    done

    local runner=()
    if [[ $as == user && $(id -u) -eq 0 ]]; then
        runner=("$(command -v setpriv)" --reuid=nobody --regid=nogroup --clear-groups)
    fi
    set +e
    (cd "$state" && "${runner[@]}" env -i PATH="$bin" STATE="$state" "$work/deps") >"$state/out" 2>&1
    status=$?
    set -e
}

expect_status() { [[ $status -eq $1 ]] || fail "exit status $status, expected $1"; }
expect_calls() {
    local got
    got=$(cat "$state/calls")
    [[ $got == "$1" ]] || fail "calls were [$got], expected [$1]"
}
expect_output() { grep -q -- "$1" "$state/out" || fail "no \"$1\" in the output"; }

nobody_uid=$(id -u nobody)
user_uid=$nobody_uid
[[ $(id -u) -eq 0 ]] || user_uid=$(id -u)

# Every package present, no sudo: nothing to do and nothing asked for.
run_case all-present "" no user
expect_status 0
expect_calls ""
[[ ! -s "$state/out" ]] || fail "printed something with every package present"

# One package missing, no sudo: says which and how, installs nothing, fails.
run_case missing-no-sudo "qt6-svg-dev" no user
expect_status 1
expect_calls ""
expect_output "missing packages: qt6-svg-dev"
expect_output "sudo is not available"
expect_output "apt-get install qt6-svg-dev"

# One package missing, sudo there: only the missing one goes through sudo.
run_case missing-with-sudo "libsqlite3-dev poppler-utils" yes user
expect_status 0
expect_calls "sudo apt-get update -qq
apt-get uid=$user_uid update -qq
sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends libsqlite3-dev poppler-utils
apt-get uid=$user_uid install -y -qq --no-install-recommends libsqlite3-dev poppler-utils"

# Root installs without sudo even when there is one.
if [[ $(id -u) -eq 0 ]]; then
    run_case missing-as-root "curl" yes root
    expect_status 0
    expect_calls "apt-get uid=0 update -qq
apt-get uid=0 install -y -qq --no-install-recommends curl"
fi

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "scripts/deps: every case passed"
