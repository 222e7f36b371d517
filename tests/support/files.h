/*
 * A copy of a built library under a name of its own: loading it gives a
 * separate instance, with settings and records as after loading, whatever
 * other tests did to theirs.
 */
#ifndef TESTS_SUPPORT_FILES_H
#define TESTS_SUPPORT_FILES_H

#include <filesystem>
#include <string>

namespace testfiles {

inline std::string fresh_copy(const std::string &path, const std::string &tag) {
    namespace fs = std::filesystem;
    static int n = 0;
    const fs::path dir = fs::temp_directory_path() / "uflibs-tests";
    fs::create_directories(dir);
    const fs::path to = dir / (std::to_string(++n) + "-" + tag + "-" + fs::path(path).filename().string());
    fs::copy_file(path, to, fs::copy_options::overwrite_existing);
    return to.string();
}

}  // namespace testfiles

#endif
