/*
 * Checks how a request URL is put together from a path and a list of parameters, and how their
 * values are escaped. A parameter holds either a fixed text or the address of a string that is
 * read at build time. The host table shows that whatever a host contains stays inside the q value.
 */
#include "engine/popularity/link_popularity_query.h"
#include "engine/popularity/query_string.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(QueryStringTest, BuildsPathAndParameters) {
  std::wstring held = L"link:a.example";
  QueryParameterList parameters;
  // Passing the address makes the parameter follow later changes, so the string must outlive the
  // list.
  parameters.push_back(std::make_unique<QueryParameter>(L"q", &held));
  parameters.push_back(std::make_unique<QueryParameter>(L"hl", L"en"));
  held = L"link:b.example";  // a held value is read when the URL is built
  std::wstring url;
  QueryString().Build(&url, L"/search", parameters);
  EXPECT_EQ(L"/search?q=link:b.example&hl=en", url);
  EXPECT_EQ(L"q", parameters[0]->GetName());
  EXPECT_EQ(L"link:b.example", parameters[0]->GetValue());

  // The URL still holds the previous result here; Build replaces it and does not append.
  QueryString().Build(&url, L"/search", QueryParameterList());
  EXPECT_EQ(L"/search", url) << "no parameters: no question mark";
}

TEST(QueryStringTest, HostsCannotRewriteTheRequest) {
  // Letters, digits and the characters . - _ ~ : stay as they are; the rest becomes UTF-8 bytes in
  // upper-case hex, so U+00FC gives %C3%BC. A lone surrogate has no UTF-8 form and is sent as
  // U+FFFD, %EF%BF%BD.
  struct Case {
    const char* what;
    std::wstring host;
    std::wstring url;
  } cases[] = {
      {"ordinary host", L"www.a-b_c.example", L"/search?q=link:www.a-b_c.example&hl=en"},
      {"host with port and tilde", L"a.example:8080~x", L"/search?q=link:a.example:8080~x&hl=en"},
      {"a parameter in the host", L"a.example&hl=de", L"/search?q=link:a.example%26hl%3Dde&hl=en"},
      {"blanks and a fragment", L"a b.example#x", L"/search?q=link:a%20b.example%23x&hl=en"},
      {"line break", L"a.example\r\nX: y", L"/search?q=link:a.example%0D%0AX:%20y&hl=en"},
      {"percent and plus", L"a%41+b", L"/search?q=link:a%2541%2Bb&hl=en"},
      {"8-bit letter as UTF-8", L"m\u00fcller.example", L"/search?q=link:m%C3%BCller.example&hl=en"},
      {"surrogate pair", L"\U0001F600.example", L"/search?q=link:%F0%9F%98%80.example&hl=en"},
      {"lone surrogate", std::wstring(1, wchar_t(0xD800)) + L".x", L"/search?q=link:%EF%BF%BD.x&hl=en"},
  };
  for (const Case& c : cases) {
    std::wstring text = L"link:" + c.host;
    QueryParameterList parameters;
    parameters.push_back(std::make_unique<QueryParameter>(L"q", &text));
    parameters.push_back(std::make_unique<QueryParameter>(L"hl", L"en"));
    std::wstring url;
    QueryString().Build(&url, L"/search", parameters);
    EXPECT_EQ(c.url, url) << c.what;
  }
}

}  // namespace
}  // namespace engine
