// fresh_copy (engine.h), in a file of its own: a program that never makes
// a copy, such as ufhost, links none of the file-system code it needs, so
// ufhost.exe imports no more of Windows than it uses.
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/engine/engine.h"

namespace ufengine {

std::string fresh_copy(const std::string &path, const std::string &tag, std::string &error) {
    namespace fs = std::filesystem;
    static int copies = 0;
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path(ec) / "uflibs-copies";
    if (!ec) fs::create_directories(dir, ec);
    const fs::path to = dir / (std::to_string(++copies) + "-" + tag + "-" + fs::path(path).filename().string());
    if (!ec) fs::copy_file(path, to, fs::copy_options::overwrite_existing, ec);
    if (!ec) return to.string();
    error = path + ": no fresh copy: " + ec.message();
    return {};
}

}  // namespace ufengine
