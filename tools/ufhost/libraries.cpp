/*
 * Matches a path's last component against kLibraries and returns the first entry whose name fits.
 */
#include "tools/ufhost/libraries.h"

namespace ufhost {

const LibraryFile *library_of_file(const std::string &path) {
    const std::string file = path.substr(path.find_last_of("/\\") + 1);
    for (const LibraryFile &l : kLibraries) {
        const std::string name = l.name;
        if (file == name || file.rfind(name + ".", 0) == 0 || file.rfind("lib" + name + ".", 0) == 0) return &l;
    }
    return nullptr;
}

}  // namespace ufhost
