#!/usr/bin/env python3
"""The search-engine stand-in: plain HTTP on a loopback port (80 in the tests), answering the
popularity query "GET /search?q=link:<host>&hl=en".

Pages are chosen per link host (the q parameter after "link:"). A test's script (see
loopback.py) comes first; without a matching rule the stand-in answers from its own pages:

  sep.example       "... of about <b>1,234,567</b>" (thousands separators)
  plain.example     "... of <b>42</b>" (the form without "about")
  none.example      "Your search - link:none.example - did not match any documents."
  long.example      a count text of 32 characters before "</b>"
  large.example     the count after more than 8 KB of page
  empty.example     200 with an empty body
  moved.example     302 to a page that has a count
  error.example     500 whose body has a count
  silent.example    no answer for 40 s, then the connection is closed
  anything else     "... of about <b>100</b>"

Log keys beyond the common ones: "link_host" (the decoded q value after "link:", or null)
and "hl".

  search_engine_standin.py start --name search --state-dir DIR --port 80
"""

import os
import sys
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "loopback"))
import loopback  # noqa: E402


def results_page(count_text, about=True):
    return ("<html><body><p>Results <b>1</b> - <b>10</b>%s <b>%s</b> for "
            "<b>link:</b></p></body></html>" % (" of about" if about else " of", count_text))


PAGES = {
    "sep.example": {"body": results_page("1,234,567")},
    "plain.example": {"body": results_page("42", about=False)},
    "none.example": {"body": "<html><p>Your search - <b>link:none.example</b> - did not match "
                             "any documents.</p></html>"},
    "long.example": {"body": results_page("1" + "," * 30 + "5")},
    "large.example": {"body": "<html>" + "<!-- padding -->" * 600 + results_page("8192")},
    "empty.example": {"body": ""},
    "moved.example": {"status": 302, "headers": {"Location": "/search?q=link:sep.example&hl=en"},
                      "body": results_page("302")},
    "error.example": {"status": 500, "body": results_page("500")},
    "silent.example": {"silence": 40},
}
DEFAULT_PAGE = {"body": results_page("100")}


def link_host(query):
    values = urllib.parse.parse_qs(query, keep_blank_values=True).get("q")
    if not values or not values[0].startswith("link:"):
        return None
    return values[0][len("link:"):]


class SearchHandler(loopback.ScriptedHandler):
    server_version = "LoopbackSearch/1.0"

    def inspect(self, record, body, script):
        record["link_host"] = link_host(record["query"])
        hl = urllib.parse.parse_qs(record["query"]).get("hl")
        record["hl"] = hl[0] if hl else None
        # The stand-in's own page for this request, when no rule of the script matches.
        self.default_reply = (PAGES.get(record["link_host"], DEFAULT_PAGE)
                              if record["path"] == "/search"
                              else {"status": 404, "body": "not found\n"})
        return None  # the script's rules come first


def make_server(args, stand_in):
    return loopback.LoopbackServer((args.host, args.port), SearchHandler, stand_in)


if __name__ == "__main__":
    sys.exit(loopback.main(make_server))
