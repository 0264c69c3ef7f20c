// logic_declarations.h - the two analyses of generated script text: which vocabulary names it
// uses (its "int" declarations) and which reads bring the panel's inputs, outputs, analog input
// and temperatures into them. Plain searching over 8-bit text; engine code, no Qt, any thread.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "logic/logic_vocabulary.h"

// The one order of names and edge memories: other characters before digits before letters,
// ASCII letters without case, a prefix first (I1 < I10 < I1p < I2, O1 < x). Use with
// std::stable_sort.
bool name_order_less(std::string_view a, std::string_view b);

// Adds one identifier of the text to `used`: a name of `arguments`, or a name ending in "p"
// whose base is one (an edge memory); with the letters it has in the text, once ignoring case.
void collect_variable(std::string_view name, const VocabularyList& arguments, std::vector<std::string>& used);

// Refills `used` with the variables of the text, sorted, and returns "int <name>;\r" for each.
// Words inside double-quoted texts count like the rest.
std::string build_declarations(std::string_view text, const VocabularyList& arguments, std::vector<std::string>& used);

// The reads for the variables of `used` that the text needs: geti for an input it contains,
// geto for every output, getai and gett for the analog input and temperatures it compares.
// Names beginning with "Tk" get no read: the environment sets tk1..tk4 (see gbenv).
std::string build_input_reads(std::string_view text, const std::vector<std::string>& used);

// Name patterns; letter case matters. The number is the one or two digits after the letter.
bool is_input_name(std::string_view name);
bool is_output_name(std::string_view name);
int io_number(std::string_view name);
