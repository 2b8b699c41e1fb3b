#!/usr/bin/env bash
# Installs the Debian 12 packages that Vastrel needs to build, test and run.
# As root it installs them with apt-get; as another user it prints the command to run.
set -euo pipefail

packages=(
    # build
    cmake g++ make pkg-config ninja-build
    qtbase5-dev qtbase5-dev-tools libqt5svg5-dev
    libqwt-qt5-dev libpng-dev
    libboost-dev libeigen3-dev libfmt-dev
    libzip-dev nlohmann-json3-dev
    # fitting to observed data
    libnlopt-cxx-dev
    # batches across machines (optional in the build)
    libopenmpi-dev openmpi-bin
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    python3 python3-openpyxl
    # offscreen drawing needs a font; the comma-locale tests need pt_BR.UTF-8
    fonts-dejavu-core locales
    # Qt's own dialogs in Portuguese; the report's tests read PDFs with poppler
    qttranslations5-l10n poppler-utils
    # scripts/render-images.sh
    librsvg2-bin imagemagick
    # scripts/check-format.sh: clang-format over the files git tracks
    clang-format git
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

need_locale=0
if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
    need_locale=1
fi

if [ ${#missing[@]} -eq 0 ] && [ $need_locale -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    if [ ${#missing[@]} -gt 0 ]; then
        echo "sudo apt-get install -y ${missing[*]}"
    fi
    if [ $need_locale -eq 1 ]; then
        echo "sudo sh -c \"sed -i 's/^# *pt_BR.UTF-8/pt_BR.UTF-8/' /etc/locale.gen && locale-gen\""
    fi
    exit 1
fi

if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ $need_locale -eq 1 ]; then
    # Tests check that a comma locale changes no number the program writes.
    if ! grep -q '^pt_BR.UTF-8' /etc/locale.gen 2>/dev/null; then
        echo 'pt_BR.UTF-8 UTF-8' >> /etc/locale.gen
    fi
    locale-gen >/dev/null
fi
