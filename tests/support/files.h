/*
 * A copy of a built library under a name of its own: loading it gives a
 * separate instance, with settings and records as after loading, whatever
 * other tests did to theirs.
 */
#ifndef TESTS_SUPPORT_FILES_H
#define TESTS_SUPPORT_FILES_H

#include <gtest/gtest.h>

#include <string>

#include "tools/engine/engine.h"

namespace testfiles {

inline std::string fresh_copy(const std::string &path, const std::string &tag) {
    std::string error;
    const std::string copy = ufengine::fresh_copy(path, tag, error);
    EXPECT_FALSE(copy.empty()) << error;
    return copy;
}

}  // namespace testfiles

#endif
