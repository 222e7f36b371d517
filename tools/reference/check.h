/*
 * The reference's checks: every row of a function table described and
 * every description a row's, parameters as the definitions have them, the
 * longest text of every String function, the tables of codes against the
 * headers' enums, and every table a header or a text points at.  Each
 * message names the function, table or file it is about.
 */
#ifndef REFERENCE_CHECK_H
#define REFERENCE_CHECK_H

#include "tools/reference/model.h"

namespace reference {

Problems check(const Reference &r);

/* The table names a text points at, "[RegIva]". */
std::vector<std::string> table_names_in(const std::string &text);

}  // namespace reference

#endif
