#!/usr/bin/env bash
# Set-up of the OpenDocument round trip: installs Debian's LibreOffice Writer
# without its windows, which converts the saved .odt to PDF. Where it cannot
# be installed (no root, no package source) the round trip skips and says so.
root=$1
if command -v soffice >/dev/null; then
    echo "LibreOffice is installed: $(command -v soffice)"
    exit 0
fi
if "$root/scripts/dependencies" libreoffice-writer-nogui; then
    exit 0
fi
echo "libreoffice-writer-nogui could not be installed: the .odt round trip will be skipped"
exit 0
