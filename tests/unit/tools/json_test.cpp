/*
 * Checks the JSON reader and writer. Parse must refuse each malformed document with a JsonError
 * whose message gives the line and column of the fault. Accepted documents must yield Values that
 * keep their decoded text, kind and source position. Quote must escape text so that Parse returns
 * it unchanged, and Writer must put one member on each line with two-space indentation.
 */
#include "tools/fscjson/json.h"

#include <gtest/gtest.h>

#include <string>

namespace pvex::json {
namespace {

// Each case pairs a document with its exact message; messages are compared whole, so rewording any
// parser error breaks this table.
TEST(JsonTest, BadDocumentsAreRefusedWithTheirPlace) {
  struct Case {
    std::string text;
    const char* message;
  } const cases[] = {
      {"", "line 1, column 1: expected a value, found the end of the document"},
      {"{\"a\": 1,}", "line 1, column 9: a comma before '}' (no trailing commas)"},
      {"[1 2]", "line 1, column 4: expected ',' or ']' after an array item"},
      {"{\"a\": 1, \"a\": 2}", "line 1, column 10: the name \"a\" appears twice in this object"},
      {"{\"a\": 01}", "line 1, column 8: a number may not start with 0 followed by digits"},
      {"[1.]", "line 1, column 4: expected digits after the decimal point"},
      {"[-]", "line 1, column 3: expected digits in a number"},
      {"\"tab\there\"", "line 1, column 5: a control character in a string must be written as an escape"},
      {"\"\\ud800\"", "line 1, column 8: a high surrogate escape must be followed by a low one"},
      {"\"\\x\"", "line 1, column 4: unknown escape \\x"},
      {"// note\n{}", "line 1, column 1: expected a value, found '/'"},
      {"[NaN]", "line 1, column 2: expected a value, found 'N'"},
      {"{\"a\": 1} x", "line 1, column 10: unexpected text after the end of the document"},
      {"\n\n  [1,\n  tru]", "line 4, column 3: expected a value, found 't'"},
      {"\"\xC3\x28\"", "line 1, column 2: the text is not valid UTF-8"},
      {"\"\xC0\xAF\"", "line 1, column 2: the text is not valid UTF-8"},
      {"[\"\xC3\xA9\xC3\xA9\", x]", "line 1, column 8: expected a value, found 'x'"},
      {"{'a': 1}", "line 1, column 2: expected a member name in double quotes"},
      {std::string(65, '[') + std::string(65, ']'), "line 1, column 65: the document nests deeper than 64 levels"},
      {"\"open", "line 1, column 6: a string is not closed before the end of the document"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)Parse(c.text);
      // Reached only when Parse returned normally; ADD_FAILURE marks the case failed without
      // leaving the loop, so the later cases still run.
      ADD_FAILURE() << "parsed";
    } catch (const JsonError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(JsonTest, ValuesKeepTheirTextAndPlace) {
  const Value doc = Parse(
      "\xEF\xBB\xBF{\"s\": \"a\\\"b\\\\c\\n\\u00e9\\ud83d\\ude00\\/\",\n \"n\": -1.5e3, \"t\": true, \"z\": null, "
      "\"e\": [], \"o\": {}}");
  ASSERT_EQ(doc.kind, Value::Kind::kObject);
  EXPECT_EQ(doc.Find("s")->text, "a\"b\\c\n\xC3\xA9\xF0\x9F\x98\x80/");
  // The number keeps its source spelling rather than being turned into a reformatted value.
  EXPECT_EQ(doc.Find("n")->text, "-1.5e3");
  EXPECT_EQ(doc.Find("n")->line, 2);
  EXPECT_EQ(doc.Find("n")->column, 7);
  EXPECT_TRUE(doc.Find("t")->boolean);
  EXPECT_EQ(doc.Find("z")->kind, Value::Kind::kNull);
  EXPECT_TRUE(doc.Find("e")->items.empty());
  EXPECT_EQ(doc.Find("missing"), nullptr);

  // Invisible characters are escaped; everything comes back as it was.
  const std::string text = std::string("\x01 \x7F \xC2\x85 \xC3\xA9 \"q\" \\ \t", 17);
  const std::string quoted = Quote(text);
  EXPECT_EQ(quoted, "\"\\u0001 \\u007F \\u0085 \xC3\xA9 \\\"q\\\" \\\\ \\t\"");
  // Parsing the quoted form gives a top-level string Value whose text equals the original, which
  // checks Quote and Parse together.
  EXPECT_EQ(Parse(quoted).text, text);
}

TEST(JsonTest, TheWriterPutsOneMemberOnEachLine) {
  Writer w;
  w.BeginObject();
  w.Key("a");
  w.Scalar("1");
  w.Key("list");
  w.BeginArray();
  w.BeginObject();
  w.Key("b");
  // Scalar writes its text as given, so a string must be quoted first, while numbers go in bare.
  w.Scalar(Quote("x"));
  w.EndObject();
  w.Scalar("2");
  w.EndArray();
  w.Key("empty");
  w.BeginArray();
  w.EndArray();
  w.EndObject();
  // A comma follows every item but the last, an empty array stays on one line as [], and Finish
  // ends the text with a newline.
  EXPECT_EQ(w.Finish(),
            "{\n"
            "  \"a\": 1,\n"
            "  \"list\": [\n"
            "    {\n"
            "      \"b\": \"x\"\n"
            "    },\n"
            "    2\n"
            "  ],\n"
            "  \"empty\": []\n"
            "}\n");
}

}  // namespace
}  // namespace pvex::json
