/*
 * Readers of the reference's sources.  Each takes a file's text and its
 * name (for messages), returns what it read and adds a message to
 * problems for every line it cannot take.
 *
 * A description file (reference.txt beside rows.txt) is UTF-8 text in
 * blocks; each block opens with a line "== ...":
 *
 *   == biblioteca                 the library's opening paragraphs
 *   == seccao ID: Title           a section (the reference's own opening)
 *   == rotulos                    the page's own words (the opening too):
 *   key: text with {name}           "key: text" lines, {name} where the page
 *                                   puts a value
 *   == tabela ID: Title           a table of codes: paragraphs, then
 *   constantes: SUMLIB_             (its second column names the header's
 *   | Code | Constant | ... |        enum constants), rows between bars,
 *   nota: ...                       the first row the heading
 *   == preparacao ID: Title       set-up lines that examples run first:
 *     > h := CRWAlocaTotais()       assignments only, so they print nothing
 *   == CRWNome                    a report function: paragraphs, then
 *   param Nome: meaning             one per parameter, in order
 *   devolve: what it returns
 *   maximo: 39                      String functions: the longest text
 *   nota: a quirk or an edge
 *   exemplo [ID]: title             a worked example (after set-up ID):
 *     > CRWArredonda(2.5, 0)          a line of the script
 *     3                               what the line before it prints
 *
 * Paragraphs run until an empty line; "- " lines make a list.  A field's
 * text goes on on lines indented by two blanks.  "(texto vazio)" stands for
 * a printed line that is empty.  Lines starting with # are comments.
 */
#ifndef REFERENCE_READ_H
#define REFERENCE_READ_H

#include <string>
#include <vector>

#include "tools/reference/model.h"

namespace reference {

/* What an example prints as an empty line is written so. */
inline constexpr const char *kEmptyLine = "(texto vazio)";

std::vector<Row> read_rows(const std::string &text, const std::string &file, Problems &problems);
std::vector<Export> read_exports(const std::string &text, const std::string &file, Problems &problems);
Descriptions read_descriptions(const std::string &text, const std::string &file, Problems &problems);
Header read_header(const std::string &text, const std::string &file);

/* The text split into lines, without their line ends. */
std::vector<std::string> lines_of(const std::string &text);

}  // namespace reference

#endif
