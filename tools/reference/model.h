/*
 * The function reference for report designers, as read from its sources:
 * each library's function table (rows.txt), export list (exports.txt),
 * descriptions (reference.txt) and public header, and the reference's own
 * opening text.  Plain values; the readers fill them, the checks compare
 * them, the writers turn them into pages.
 */
#ifndef REFERENCE_MODEL_H
#define REFERENCE_MODEL_H

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/engine/engine.h"

namespace reference {

using ufengine::Type;

/* Where a thing was read, for messages: "sumlib/reference.txt:120". */
struct Source {
    std::string file;
    int line = 0;
};

/* One row of the function table, byte for byte as the engine shows it. */
struct Row {
    int position = 0;  // 1 for the first row
    std::string definition, templ, example;
    std::string name;
    Type result = Type::Number;
    std::vector<Type> parameters;
    std::vector<std::string> example_names;  // the names the example text gives
    int template_slots = 0;                  // the places the template offers
    Source where;
};

struct Export {
    std::string name;
    int ordinal = 0;
    int bytes = 0;
    std::string function;  // the C function behind the name, when another
};

/* Prose keeps its light markup (`code`, [Table], function names); a
   paragraph keeps its lines, so that "- " lines can make a list. */
using Paragraphs = std::vector<std::string>;

struct Parameter {
    std::string name, text;
    Source where;
};

struct ExampleLine {
    bool script = false;  // a line of the script; else a line it prints
    std::string text;
};

struct Example {
    std::string title;
    std::string prelude;  // the id of the set-up it runs after, or empty
    std::vector<ExampleLine> lines;
    Source where;
};

struct Function {
    std::string name;
    Paragraphs description;
    std::vector<Parameter> parameters;
    std::string result;
    std::optional<int> longest;  // String functions: the longest text
    std::vector<std::string> notes;
    std::vector<Example> examples;
    Source where;
};

/* A table of codes; with constants, its second column names the header's
   enum constants and is checked against them. */
struct Table {
    std::string id, title;
    Paragraphs text;
    std::string constants;                       // prefix of the constants, or empty
    std::vector<std::vector<std::string>> rows;  // the first is the heading
    std::vector<Source> row_sources;
    std::vector<std::string> notes;
    Source where;
};

/* Set-up lines that several examples run first. */
struct Prelude {
    std::string id, title;
    Paragraphs text;
    std::vector<std::string> script;
    Source where;
};

/* A section of the reference's opening text. */
struct Section {
    std::string id, title;
    Paragraphs text;
    Source where;
};

/* One description file.  The reference's own opening also holds the
   page's words (labels), each a text with {placeholders}. */
struct Descriptions {
    Paragraphs intro;
    std::map<std::string, std::string> labels;
    std::vector<Section> sections;
    std::vector<Table> tables;
    std::vector<Prelude> preludes;
    std::vector<Function> functions;
};

struct HeaderConstant {
    std::string name;
    long value = 0;
    std::string comment;
    int line = 0;
};

struct HeaderComment {
    std::string text;
    int first = 0, last = 0;  // lines
};

/* A declaration of the header and the comment beside it: the one on its
   line or the one that ends on the line above. */
struct HeaderDeclaration {
    std::string name;
    int line = 0;
    std::string comment;
};

struct Header {
    std::string file;
    std::vector<HeaderConstant> constants;
    std::vector<HeaderComment> comments;
    std::vector<HeaderDeclaration> declarations;
};

struct Library {
    std::string name;
    std::vector<Row> rows;
    std::vector<Export> exports;
    Descriptions descriptions;
    Header header;
    std::string descriptions_file;
};

struct Reference {
    std::string version;
    Descriptions opening;  // the reference's own sections and labels
    std::string opening_file;
    std::vector<Library> libraries;
};

/* Messages, "file:line: what", in the order met. */
using Problems = std::vector<std::string>;

}  // namespace reference

#endif
