#!/usr/bin/env bash
# The split between the executable and its online module, as the build made
# it: the screens and clients that reach a server are the module's, those of
# the start (the PIN login, the digest) are not, and the check that guards the
# executable refuses one that needs Qt Network.
set -euo pipefail
source_dir=${1:?usage: test_online_module.sh SOURCE_DIR APP_BUILD_DIR NETWORK_LIBRARY USES_NETWORK}
app_dir=${2:?}
network=${3:?}
uses_network=${4:?}
split=("${PYTHON:-python3}" "$source_dir/cmake/online_module.py")
fail() { echo "test_online_module: $*" >&2; exit 1; }
refusal=$(mktemp)
trap 'rm -f "$refusal"' EXIT

objects="$app_dir/online/objects.rsp"
[[ -s $objects ]] || fail "no module objects listed in $objects"
for name in EnrolmentScreens QTXActivationView QTXSettingView ActivationClient SyncClient \
    ResumableDownloaderClient AmfHttpChannel NetworkAccess; do
    grep -q "/$name\.cpp\.o$" "$objects" || fail "$name is not in the module"
done
for name in EnrolmentLocalScreens LoginView QTXSetPinView QTXHomeView PinDigest InterfaceLanguages \
    ZorvikMobileApp Database; do
    ! grep -q "/$name\.cpp\.o$" "$objects" || fail "$name, which the start needs, is in the module"
done

# What the module takes from the executable is defined there, and exported.
imports="$app_dir/online/imports.ld"
exported=$(nm -D --defined-only "$app_dir/zorvik" | awk '{print $3}')
count=0
while read -r line; do
    symbol=${line#EXTERN(}
    symbol=${symbol%)}
    [[ $symbol == "$line" ]] && continue
    grep -qxF "$symbol" <<<"$exported" || fail "the executable does not export $symbol"
    count=$((count + 1))
done <"$imports"
((count > 0)) || fail "no imports listed in $imports"

"${split[@]}" check --executable "$app_dir/zorvik" --network "$network" \
    || fail "the executable needs Qt Network"
if "${split[@]}" check --executable "$uses_network" --network "$network" 2>"$refusal"; then
    fail "the check passed $uses_network, which uses Qt Network"
fi
grep -q "uses Qt Network" "$refusal" || fail "the check's refusal names no reason"
grep -q "^  Q[A-Za-z]*::" "$refusal" || fail "the check's refusal names no symbol"
echo "test_online_module: $count imports, module and executable apart"
