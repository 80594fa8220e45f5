#!/usr/bin/env bash
# Sets up a Debian machine, builds Lacewyn and then runs it, tests it or benchmarks it.
#   ./lacewyn.sh run [args]   build and start the program
#   ./lacewyn.sh test         build and pass every test (plus the ASan+UBSan pass)
#   ./lacewyn.sh bench        build and run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

# What the installed program needs to run; the Debian package depends on exactly these.
RUNTIME_PACKAGES=(
    libc6 libstdc++6 libgcc-s1 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6
    libqt6printsupport6 qt6-qpa-plugins qt6-image-formats-plugins zlib1g liblcms2-2 libsane1
    fonts-dejavu-core fonts-liberation2 fontconfig
)
PACKAGES=(
    "${RUNTIME_PACKAGES[@]}"
    lld
    cmake ninja-build g++ ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev zlib1g-dev liblcms2-dev liblcms2-utils libsane-dev sane-utils python3
    python3-fonttools python3-munkres imagemagick libjpeg-turbo-progs libjpeg-dev libjpeg62-turbo-dev
    libpng-dev libtiff-tools libfontconfig-dev
    libtiff-dev poppler-utils qpdf libxml2-utils clang libclang-rt-14-dev clang-format
    desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl libimage-exiftool-perl libexif-dev
    xvfb xdotool
)
BENCH_PACKAGES=(plasma-workspace-wallpapers hyperfine imagemagick libjpeg-dev libtiff-dev netpbm)

install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    local sudo=()
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

build() { # build DIR [TARGET] [CMAKE ARGS...]
    local dir=$1 target=$2
    shift 2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$dir" ${target:+--target "$target"}
}

timed() { # timed LABEL COMMAND...: runs it and records how long it took
    local label=$1 start=$SECONDS
    shift
    "$@"
    TIMES+=("$label: $((SECONDS - start)) s")
}

# Lets ccache serve builds of the same sources from another folder (CI clones afresh).
export CCACHE_BASEDIR="$PWD"
JOBS=$(nproc)
TIMES=()
case "${1:-}" in
run)
    shift
    install_missing "${PACKAGES[@]}"
    build build ""
    exec build/bin/lacewyn "$@"
    ;;
test)
    install_missing "${PACKAGES[@]}"
    timed "normal build" build build ""
    timed "normal tests" ctest --test-dir build -j"$JOBS" --output-on-failure --no-tests=error
    timed "sanitizer build" build build-asan lacewyn_sanitize_tests -DLACEWYN_SANITIZE=ON
    timed "sanitizer tests" ctest --test-dir build-asan -L sanitize -j"$JOBS" --output-on-failure \
        --no-tests=error
    printf '%s\n' "${TIMES[@]}"
    ;;
bench)
    install_missing "${PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    build build ""
    # Every benchmark runs, whatever the others did; the table at the end says which met their
    # targets, and the run fails after it when one missed or failed.
    export QT_QPA_PLATFORM=offscreen
    LOGS=$(mktemp -d)
    run_bench() { # run_bench NAME COMMAND...
        local name=$1 status=0
        shift
        echo "== $name"
        "$@" 2>&1 | tee "$LOGS/$name.log" || status=$?
        echo "$status" >"$LOGS/$name.status"
    }
    for b in build/bin/bench_*; do
        [ -x "$b" ] || continue
        run_bench "$(basename "$b")" "$b"
    done
    run_bench resample.sh bench/resample.sh build
    run_bench picture_adjust.sh bench/picture_adjust.sh build
    echo
    python3 bench/bench_table.py "$LOGS"
    ;;
*)
    echo "usage: $0 run|test|bench" >&2
    exit 2
    ;;
esac
