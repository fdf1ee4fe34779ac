# Installs the Debian packages a build needs. Sourced by play.sh and test.sh.

QD7_RUNTIME_PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libepoxy-dev libegl-dev libgl-dev
    libgl1-mesa-dri zlib1g-dev libvorbis-dev libogg-dev libstb-dev libsquish-dev glslang-dev
    libspirv-cross-c-shared-dev)
# The font baker (a default-built tool) renders with FreeType from DejaVu Sans.
QD7_RUNTIME_PACKAGES+=(libfreetype-dev fonts-dejavu-core)
QD7_TEST_PACKAGES=(libgtest-dev libgmock-dev clang-format clang-tidy locales)
# Only to draw the sample pictures again from their SVG sources (tools/*/pictures).
QD7_ART_PACKAGES=(librsvg2-bin)
# Only for -DQD7_BENCH=ON.
QD7_BENCH_PACKAGES=(libbenchmark-dev)

# qd7_install_packages NAME...: installs the missing ones (as root), or prints the command and fails.
qd7_install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    else
        echo "Missing packages. Run as root:"
        echo "  apt-get update && apt-get install -y ${missing[*]}"
        return 1
    fi
}
