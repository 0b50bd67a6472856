#pragma once
// Writes a branded client's Debian package: lays out its files in a temporary root and builds
// the package from it with dpkg-deb.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/DebPackage.h"

namespace pack {

// The package of the branded client (copied as it is: never stripped, which would remove its
// skin) with logoPng as its icon, written to out whole or not at all. info.installedSizeKiB is
// computed here. On failure, error says why.
bool WriteDeb(DebPackageInfo info, const std::filesystem::path& brandedClient, const std::vector<std::uint8_t>& logoPng,
              const std::filesystem::path& out, std::string& error);

// The changelog's date: SOURCE_DATE_EPOCH when set (reproducible builds), else now; RFC 5322.
std::string ChangelogDate();

}  // namespace pack
