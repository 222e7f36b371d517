/*
 * The worked examples as the report host runs them: one script per
 * library with every example in turn, each opened by a line that prints
 * its name, and the output expected of it; and the comparison of that
 * output with what the host printed, example by example.
 */
#ifndef REFERENCE_EXAMPLES_H
#define REFERENCE_EXAMPLES_H

#include <ostream>
#include <string>

#include "tools/reference/model.h"

namespace reference {

struct ExampleScript {
    std::string script;    // for ufhost -f, with the library alone loaded
    std::string expected;  // what it prints
    int examples = 0;
};

ExampleScript example_script(const Library &lib);

/* Compares the host's output with the expected (line ends aside) and
   reports each example that printed otherwise, or did not run, by its name
   and the place of its description.  Returns the number of those. */
int compare_examples(const std::string &expected, const std::string &printed, std::ostream &report);

}  // namespace reference

#endif
