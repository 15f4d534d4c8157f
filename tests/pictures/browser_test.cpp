// The page in a real browser: headless chromium loads it from a file, with no network. The page's
// own script writes any error it meets into the page, and the browser's console log must stay
// empty. A copy of the page with a probe script appended reads back what the script drew and
// drives the controls (drag, keys, the step slider, pulling apart); screenshots at desktop and
// phone widths are read back with libpng and must show the pieces' colours where the drawings are.
// Headless chromium lays out no window narrower than 500 pixels, so the page is shown in a frame
// of the width under test, and the probe reports to the frame's host page. Without scripting the
// page is shown in a sandboxed frame, which runs no script of its own, and a probe in the host
// reads it. Print is checked twice: with the print style sheet's rules made to apply on screen,
// and in the PDF that chromium prints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/palette.h"
#include "pictures/solution_file.h"
#include "pictures/solution_page.h"
#include "tests/pictures/golden_section.h"
#include "tests/pictures/png_image.h"
#include "tests/test_support.h"

namespace korvandel::pictures {

using namespace test_support;

namespace {

namespace fs = std::filesystem;

// Functions the probes share: a layer table's text (its caption, then each cell's class and text
// row by row), whether an element is laid out, how many of a selector's are, the records handed
// to the test (into the body, and to the host page of a frame), and the print style sheet's rules
// made to apply on screen.
constexpr const char* kProbeTools = R"(<script>
function layerText(root) {
  return Array.prototype.map.call(root.querySelectorAll("table.layer"), function (t) {
    return t.caption.textContent + ":" + Array.prototype.map.call(t.rows, function (r) {
      return Array.prototype.map.call(r.cells, function (c) {
        return c.className + "=" + c.textContent;
      }).join(",");
    }).join("/");
  }).join(";");
}
function laidOut(element) { return element && element.getClientRects().length > 0 ? 1 : 0; }
function countLaidOut(doc, selector) {
  return Array.prototype.filter.call(doc.querySelectorAll(selector), laidOut).length;
}
function probeDone(out) {
  document.body.setAttribute("data-probe", out.join(" "));
  parent.postMessage(out.join(" "), "*");
}
function printOnScreen(doc) {
  Array.prototype.forEach.call(doc.styleSheets, function (sheet) {
    Array.prototype.forEach.call(sheet.cssRules, function (rule) {
      if (rule.media && rule.media.mediaText === "print") rule.media.mediaText = "all";
    });
  });
}
</script>
)";

// The shared tools and a probe, put at the end of the page's body, after the page's own script.
void withProbe(std::string* page, const std::string& probe) {
  page->insert(page->rfind("</body>"), std::string(kProbeTools) + probe);
}

// Runs after the page's script: records what it drew, then turns, steps and pulls apart the view,
// recording whether each changed the drawing, which pieces the pull moves and what the sliders
// tell a screen reader. Written into the body as data-probe="k=v ...".
constexpr const char* kProbe = R"(<script>
window.addEventListener("load", function () {
  var out = [], t = document.getElementById("turntable");
  function put(key, value) { out.push(key + "=" + value); }
  function drawing() { return t ? t.innerHTML : ""; }
  function polygons(element) { return element ? element.querySelectorAll("polygon").length : 0; }
  // The copies drawn in the view, in the order of their first face; the faces of each.
  function copiesDrawn() {
    var list = [];
    t.querySelectorAll("polygon[data-copy]").forEach(function (p) {
      var c = p.getAttribute("data-copy");
      if (list.indexOf(c) < 0) list.push(c);
    });
    return list;
  }
  function faceSet() {
    var set = {};
    t.querySelectorAll("polygon[data-copy]").forEach(function (p) {
      var copy = p.getAttribute("data-copy");
      (set[copy] = set[copy] || {})[p.getAttribute("points")] = 1;
    });
    return set;
  }
  // The copies none of whose faces is where it was: a copy that stays keeps its faces on the
  // canvas (and shows more of them once others move away).
  function moved(faces) {
    var now = faceSet();
    return Object.keys(now).filter(function (c) {
      return !Object.keys(now[c]).some(function (points) { return faces[c] && faces[c][points]; });
    }).sort();
  }
  function inFrame() {
    var v = t.getAttribute("viewBox").split(" ").map(Number), inside = true;
    t.querySelectorAll("polygon").forEach(function (p) {
      p.getAttribute("points").split(" ").forEach(function (xy) {
        var q = xy.split(",").map(Number);
        if (q[0] < v[0] || q[1] < v[1] || q[0] > v[0] + v[2] || q[1] > v[1] + v[3]) inside = false;
      });
    });
    return inside;
  }
  put("ready", document.body.getAttribute("data-ready"));
  put("errors", document.getElementById("script-errors").textContent.length);
  put("scroll", document.documentElement.scrollWidth);
  put("viewport", window.innerWidth);
  put("turntable", polygons(t));
  put("steps", document.querySelectorAll("#detail svg.step").length);
  put("layers", document.querySelectorAll("#detail table.layer").length);
  put("sametables", layerText(document.getElementById("detail")) ===
      layerText(document.getElementById("assembly-1")) ? 1 : 0);
  put("stepfaces", polygons(document.querySelector("#detail svg.step")));
  put("staticsteps", Array.prototype.filter.call(document.querySelectorAll("svg[id*='-step-']"),
      function (svg) { return svg.getClientRects().length > 0; }).length);
  put("live", document.getElementById("step-text").getAttribute("aria-live"));
  // The tap target of a box to tick is its label.
  var controls = document.querySelectorAll("#viewer button, #viewer input"), low = 1000;
  Array.prototype.forEach.call(controls, function (c) {
    var target = c.type === "checkbox" && c.closest("label") ? c.closest("label") : c;
    if (laidOut(target)) low = Math.min(low, target.getBoundingClientRect().height);
  });
  put("lowest", Math.floor(low));
  var cells = [];
  Array.prototype.forEach.call(document.querySelectorAll("#detail td"), function (c) {
    var r = c.getBoundingClientRect(), k = /^k(\d+)$/.exec(c.className);
    var x = Math.round(r.left + 4), y = Math.round(r.top + window.scrollY + 4);
    if (k) cells.push([x, y, k[1]].join(":"));
  });
  put("cells", cells.join(","));
  if (t) {
    var r = t.getBoundingClientRect();
    put("box", [r.left, r.top + window.scrollY, r.width, r.height].map(Math.round).join(","));
    var before = drawing();
    t.dispatchEvent(new PointerEvent("pointerdown", {clientX: 50, clientY: 50, pointerId: 7, bubbles: true}));
    t.dispatchEvent(new PointerEvent("pointermove", {clientX: 110, clientY: 70, pointerId: 7, bubbles: true}));
    t.dispatchEvent(new PointerEvent("pointerup", {clientX: 110, clientY: 70, pointerId: 7, bubbles: true}));
    put("drag", drawing() !== before ? 1 : 0);
    before = drawing();
    t.dispatchEvent(new KeyboardEvent("keydown", {key: "ArrowUp", bubbles: true}));
    put("key", drawing() !== before ? 1 : 0);
    var step = document.getElementById("step");
    step.value = 1;
    step.dispatchEvent(new Event("input"));
    put("firststep", polygons(t));
    var first = copiesDrawn()[0], alone = faceSet()[first];
    put("steptext", document.getElementById("step-text").textContent.replace(/[ ']/g, "_"));
    put("steponly", step.getAttribute("aria-valuetext") ===
        document.getElementById("step-text").textContent ? 1 : 0);
    step.value = step.max - 1;
    step.dispatchEvent(new Event("input"));
    var previous = copiesDrawn();
    step.value = step.max;
    step.dispatchEvent(new Event("input"));
    var last = copiesDrawn().filter(function (c) { return previous.indexOf(c) < 0; })[0];
    // Each copy's faces in place; the first placed, drawn alone, shows all of its own.
    var all = polygons(t), faces = faceSet(), explode = document.getElementById("explode");
    faces[first] = alone;
    function pull(percent) {
      explode.value = percent;
      explode.dispatchEvent(new Event("input"));
      return moved(faces);
    }
    put("pulledfirst", pull(5).join(",") === last ? 1 : 0);
    var away = pull(100);
    put("apart", polygons(t) > all ? 1 : 0);
    put("explodetext", explode.getAttribute("aria-valuetext").replace(/ /g, "_"));
    put("pulled", away.length + "/" + copiesDrawn().length);
    put("basestays", away.indexOf(first) < 0 ? 1 : 0);
    put("inframe", inFrame() ? 1 : 0);
    pull(0);
    document.getElementById("next").click();
    put("opened", document.getElementById("assembly-number").value);
  }
  put("errorsafter", document.getElementById("script-errors").textContent.length);
  probeDone(out);
});
</script>
)";

// Reads the build of a disassembly (the texts, the ways drawn, a step played with its button
// against the same step on the slider, mid-way and at its end), then steps the disassembly player
// forward and back (slider and buttons) and records its texts, the copies outlined as moving and
// whether the drawing changed; it ends on the last move, so that a screenshot shows the pieces
// taken apart.
constexpr const char* kApartProbe = R"(<script>
window.addEventListener("load", function () {
  var out = [], t = document.getElementById("turntable"), slider = document.getElementById("apart-step");
  var step = document.getElementById("step");
  function put(key, value) { out.push(key + "=" + String(value).replace(/[ ']/g, "_")); }
  function text() { return document.getElementById("apart-text").textContent; }
  function moving() {
    var copies = {};
    t.querySelectorAll("polygon.moving").forEach(function (p) { copies[p.getAttribute("data-copy")] = 1; });
    return Object.keys(copies).sort().join(",") || "none";
  }
  function go(k) { slider.value = k; slider.dispatchEvent(new Event("input")); }
  function build(k) { step.value = k; step.dispatchEvent(new Event("input")); }
  var detail = document.getElementById("detail");
  var texts = Array.prototype.filter.call(detail.querySelectorAll("p"), function (p) {
    return p.className !== "reading";
  });
  put("buildtext", texts[0].textContent.slice(0, 160));
  detail.querySelectorAll("figcaption").forEach(function (c, k) {
    put("caption" + (k + 1), c.textContent);
  });
  put("ways", detail.querySelectorAll("svg.step polyline.way").length);
  put("staticsteps", Array.prototype.filter.call(document.querySelectorAll("svg[id*='-step-']"),
      function (svg) { return svg.getClientRects().length > 0; }).length);
  build(2);
  put("steptext2", document.getElementById("step-text").textContent);
  var second = t.innerHTML;
  // The play's frames are run by hand at chosen times, so that a loaded machine cannot skip the
  // frame half-way through.
  var frames = [], requestFrame = window.requestAnimationFrame;
  window.requestAnimationFrame = function (f) { frames.push(f); return frames.length; };
  function frameAt(time) { var f = frames.shift(); if (f) f(time); }
  build(1);
  document.getElementById("step-on").click();
  frameAt(1000);
  frameAt(1175);
  var middle = t.innerHTML;
  frameAt(1000 + 3600 * 1000);
  window.requestAnimationFrame = requestFrame;
  put("played", (middle !== second ? "moving," : "still,") +
      (t.innerHTML === second ? "there" : "elsewhere"));
  build(step.max);
  player();
  function player() {
    put("level", document.getElementById("apart-level").textContent);
    put("max", slider.max);
    put("disabled", slider.disabled ? 1 : 0);
    var built = t.innerHTML;
    go(1);
    put("text1", text());
    put("moving1", moving());
    put("valuetext1", slider.getAttribute("aria-valuetext") === text() ? 1 : 0);
    put("live", document.getElementById("apart-text").getAttribute("aria-live"));
    put("changed1", t.innerHTML !== built ? 1 : 0);
    document.getElementById("apart-on").click();
    put("text2", text());
    go(3);
    put("text3", text());
    put("moving3", moving());
    ["apart-back", "apart-back", "apart-back"].forEach(function (id) { document.getElementById(id).click(); });
    put("text0", text());
    put("moving0", moving());
    put("rebuilt", t.innerHTML === built ? 1 : 0);
    go(2);
    document.getElementById("step-back").click();
    put("afterbuild", text());
    go(slider.max);
    put("buildstep", step.value + "/" + step.max);
    put("errors", document.getElementById("script-errors").textContent.length);
    put("ready", document.body.getAttribute("data-ready"));
    put("scroll", document.documentElement.scrollWidth);
    put("viewport", window.innerWidth);
    probeDone(out);
  }
});
</script>
)";

// The view's bearings and its pieces: the corner and floor of the steps and of the view to turn,
// then a piece hidden and shown again, and the pieces seen through. Copies are named by the
// numbers the drawings write on them.
constexpr const char* kViewProbe = R"(<script>
window.addEventListener("load", function () {
  var out = [], t = document.getElementById("turntable");
  function put(key, value) { out.push(key + "=" + String(value).replace(/[ ']/g, "_")); }
  function copiesDrawn() {
    var copies = {};
    t.querySelectorAll("polygon[data-copy]").forEach(function (p) {
      copies[p.getAttribute("data-copy")] = 1;
    });
    return Object.keys(copies).sort().join(",");
  }
  function order(svg) {
    return Array.prototype.map.call(svg.querySelectorAll("polygon[data-copy]"), function (p) {
      return p.getAttribute("data-copy");
    }).join(",");
  }
  var steps = document.querySelectorAll("#detail svg.step"), corners = {};
  steps.forEach(function (svg) { corners[svg.getAttribute("aria-label")] = 1; });
  put("corners", Object.keys(corners).join("|"));
  var told = "Every step is " + Object.keys(corners)[0];
  put("told", document.getElementById("detail").textContent.indexOf(told) >= 0 ? 1 : 0);
  put("stepfloors", document.querySelectorAll("#detail svg.step path.floor").length);
  put("stepedges", document.querySelectorAll("#detail svg.step text.edge").length);
  put("tablefloor", t.querySelectorAll("path.floor").length);
  put("tableedge", t.querySelector("text.edge").textContent);
  put("sameview", order(t) === order(steps[steps.length - 1]) ? 1 : 0);
  var start = t.innerHTML;
  t.dispatchEvent(new KeyboardEvent("keydown", {key: "ArrowLeft", bubbles: true}));
  t.dispatchEvent(new KeyboardEvent("keydown", {key: "ArrowDown", bubbles: true}));
  put("turned", t.innerHTML !== start ? 1 : 0);
  document.getElementById("turn-reset").click();
  put("reset", t.innerHTML === start ? 1 : 0);
  var boxes = document.querySelectorAll("#toggle-list input");
  put("toggles", boxes.length);
  put("all", copiesDrawn());
  boxes[0].checked = false;
  boxes[0].dispatchEvent(new Event("change", {bubbles: true}));
  put("hidden", copiesDrawn());
  document.getElementById("next").click();
  put("hiddennext", copiesDrawn());
  document.getElementById("show-all").click();
  put("shown", copiesDrawn());
  put("ticked", document.querySelectorAll("#toggle-list input:checked").length);
  var opaque = t.querySelectorAll("polygon").length;
  var through = document.getElementById("see-through");
  through.checked = true;
  through.dispatchEvent(new Event("change"));
  put("through", t.querySelectorAll("polygon[fill-opacity]").length > opaque ? 1 : 0);
  put("errors", document.getElementById("script-errors").textContent.length);
  probeDone(out);
});
</script>
)";

// Opens each assembly the page draws without the script in the view and records whether the
// script's layer tables are the static ones.
constexpr const char* kTablesProbe = R"(<script>
window.addEventListener("load", function () {
  var out = [], number = document.getElementById("assembly-number");
  Array.prototype.forEach.call(document.querySelectorAll("section.assembly"), function (section) {
    number.value = section.id.split("-")[1];
    number.dispatchEvent(new Event("change"));
    out.push(section.id + "=" + (layerText(document.getElementById("detail")) ===
                                 layerText(section) ? 1 : 0));
  });
  out.push("errors=" + document.getElementById("script-errors").textContent.length);
  probeDone(out);
});
</script>
)";

// With the print style sheet's rules applied on screen: what is laid out when the opened
// assembly prints, and when all do (the print buttons, with window.print stubbed).
constexpr const char* kPrintProbe = R"(<script>
window.addEventListener("load", function () {
  var out = [], root = document.documentElement, printed = [];
  function put(key, value) { out.push(key + "=" + String(value).replace(/ /g, "_")); }
  printOnScreen(document);
  put("controls", countLaidOut(document, "button, input, .pick, .hint, #turntable, nav"));
  put("pieces", laidOut(document.getElementById("pieces")));
  put("detailtables", countLaidOut(document, "#detail table.layer"));
  put("detailsteps", countLaidOut(document, "#detail svg.step"));
  put("static", countLaidOut(document, "section.assembly"));
  window.print = function () {
    printed.push(root.classList.contains("print-all") ? "all" : "one");
  };
  document.getElementById("print-all").click();
  put("allfull", countLaidOut(document, "section.full"));
  put("allbrief", countLaidOut(document, "section.brief"));
  put("allviewer", laidOut(document.getElementById("viewer")));
  put("allviews", countLaidOut(document, ".views"));
  put("allsteps", countLaidOut(document, "section.full .steps figure"));
  var sections = document.querySelectorAll("section.assembly");
  put("firstbreak", getComputedStyle(sections[0]).breakBefore);
  put("break", getComputedStyle(sections[sections.length - 1]).breakBefore);
  window.dispatchEvent(new Event("afterprint"));
  put("afterall", root.classList.contains("print-all") ? 1 : 0);
  document.getElementById("next").click();
  document.getElementById("print-one").click();
  put("onestatic", countLaidOut(document, "section.assembly"));
  put("oneheading", document.querySelector("#detail h3").textContent);
  put("printed", printed.join(","));
  put("errors", document.getElementById("script-errors").textContent.length);
  probeDone(out);
});
</script>
)";

// Loaded at "#open-2": walks the history with the buttons, back and forward, a link in the page,
// the number typed in and an address past the last assembly, one action every 300 ms. Each
// record is the assembly open, the address's fragment and the history entries added.
constexpr const char* kAddressProbe = R"(<script>
window.addEventListener("load", function () {
  var out = [], number = document.getElementById("assembly-number"), start = history.length;
  var link = document.createElement("a");
  link.href = "#open-2";
  document.body.appendChild(link);
  function put(key) {
    out.push(key + "=" + number.value + location.hash + "," + (history.length - start));
  }
  function type(n) { number.value = n; number.dispatchEvent(new Event("change")); }
  var actions = [
    function () { put("loaded"); document.getElementById("previous").click(); put("previous"); },
    function () { history.back(); },
    function () { put("back"); history.forward(); },
    function () { put("forward"); link.click(); },
    function () { put("link"); document.getElementById("next").click(); put("atlast"); type(1); },
    function () { put("typed"); location.hash = "#open-999"; },
    function () { put("far"); }
  ];
  (function run(k) {
    actions[k]();
    if (k + 1 < actions.length) return setTimeout(function () { run(k + 1); }, 300);
    out.push("errors=" + document.getElementById("script-errors").textContent.length);
    probeDone(out);
  })(0);
});
</script>
)";

// In the host of a sandboxed frame, which runs no script: reads the page as it is without
// scripting, where the first assembly's layer cells are, and then what its print style sheet lays
// out, for all the assemblies and for the one the address names.
constexpr const char* kNoScriptProbe = R"(<script>
window.addEventListener("load", function () {
  var out = [], frame = document.querySelector("iframe"), d = frame.contentDocument;
  var w = frame.contentWindow;
  function put(key, value) { out.push(key + "=" + String(value).replace(/ /g, "_")); }
  function shownIds() {
    return Array.prototype.filter.call(d.querySelectorAll("section.assembly"), laidOut)
        .map(function (e) { return e.id; });
  }
  put("ready", d.body.getAttribute("data-ready"));
  put("viewer", laidOut(d.getElementById("viewer")));
  put("full", countLaidOut(d, "section.full"));
  put("brief", countLaidOut(d, "section.brief"));
  put("tables", countLaidOut(d, "table.layer"));
  put("note", countLaidOut(d, "p.needs-no-script"));
  put("links", countLaidOut(d, "nav a"));
  put("cutoff", d.documentElement.scrollWidth > w.innerWidth ? 1 : 0);
  var cells = [];
  Array.prototype.forEach.call(d.querySelectorAll("#assembly-1 td"), function (c) {
    var r = c.getBoundingClientRect(), k = /^k(\d+)$/.exec(c.className);
    if (k) cells.push([Math.round(r.left + 4), Math.round(r.top + 4), k[1]].join(":"));
  });
  put("cells", cells.join(","));
  printOnScreen(d);
  put("printed", shownIds().length);
  put("printnote", countLaidOut(d, "p.needs-no-script, nav, #pieces"));
  put("printsteps", countLaidOut(d, "section.full .steps figure"));
  put("break", w.getComputedStyle(d.querySelectorAll("section.assembly")[1]).breakBefore);
  w.location.hash = "#assembly-5";
  setTimeout(function () {
    put("chosen", shownIds().join(","));
    put("chosenbreak", w.getComputedStyle(d.getElementById("assembly-5")).breakBefore);
    document.body.setAttribute("data-probe", out.join(" "));
  }, 200);
});
</script>
)";

struct Browser {
  std::string dom;
  std::string log;
};

class BrowserTest : public testing::Test {
 protected:
  // Shows the page file in a frame of the given width in headless chromium and returns what
  // --dump-dom printed of the host page and the console log; with a screenshot path, takes a
  // screenshot instead. Without scripting the page is loaded itself, in a profile that turns
  // scripts off; with a sandboxed probe, in a frame that runs no script, the probe in the host.
  // The fragment ("#open-2") goes at the end of the page's address. With a PDF path the page
  // itself is printed to it.
  Browser show(const fs::path& page, int width, int height, const std::string& screenshot = "",
               bool scripting = true, const std::string& fragment = "",
               const std::string& sandboxed_probe = "", const std::string& pdf = "") {
    const fs::path profile = dir_.path() / ("profile-" + std::to_string(runs_++));
    const fs::path out = dir_.path() / "dom.html", log = dir_.path() / "log.txt";
    const fs::path host = dir_.path() / "host.html";
    writeFile(
        host,
        "<!DOCTYPE html>\n<html><head><style>body { margin: 0; } iframe { border: 0; "
        "display: block; }</style></head><body>\n<iframe " +
            std::string(sandboxed_probe.empty() ? "" : "sandbox=\"allow-same-origin\" ") +
            "src=\"" + page.filename().string() + fragment +
            "\" style=\"width: " + std::to_string(width) + "px; height: " + std::to_string(height) +
            "px\"></iframe>\n<script>window.addEventListener(\"message\", function (e) "
            "{ document.body.setAttribute(\"data-probe\", e.data); });</script>\n" +
            (sandboxed_probe.empty() ? std::string() : std::string(kProbeTools) + sandboxed_probe) +
            "</body></html>\n");
    if (!scripting) {
      fs::create_directories(profile / "Default");
      writeFile(profile / "Default" / "Preferences",
                "{\"profile\":{\"default_content_setting_values\":{\"javascript\":2}}}");
    }
    std::string command = std::string(CHROMIUM) +
                          " --headless --disable-gpu --disable-quic --no-first-run"
                          " --disable-background-networking --disable-component-update"
                          " --disable-sync --hide-scrollbars --enable-logging=stderr --v=0"
                          " --virtual-time-budget=5000 --allow-file-access-from-files"
                          " --user-data-dir='" +
                          profile.string() +
                          "' --window-size=" + std::to_string(std::max(width, 500)) + "," +
                          std::to_string(height);
    if (geteuid() == 0) command += " --no-sandbox";
    if (!pdf.empty()) {
      command += " --no-pdf-header-footer --print-to-pdf='" + pdf + "'";
    } else {
      command += screenshot.empty() ? " --dump-dom" : " --screenshot='" + screenshot + "'";
    }
    const bool itself = !scripting || !pdf.empty();
    command += " 'file://" + (itself ? page : host).string() + fragment + "' >'" + out.string() +
               "' 2>'" + log.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Browser result = {readFile(out), readFile(log)};
    fs::remove_all(profile);
    return result;
  }

  // The page printed as chromium prints it, loaded itself with or without scripting, its address
  // ending in the fragment: the PDF's number of pages and the size of its first in points.
  struct Printed {
    int pages = 0;
    double width = 0, height = 0;
  };
  Printed print(const fs::path& page, bool scripting, const std::string& fragment = "") {
    const std::string pdf = (dir_.path() / "printed.pdf").string();
    show(page, 1280, 900, "", scripting, fragment, "", pdf);
    const std::string text = readFile(pdf);
    Printed printed;
    for (size_t at = text.find("/Type /Page"); at != std::string::npos;
         at = text.find("/Type /Page", at + 1)) {
      printed.pages += text.compare(at, 12, "/Type /Pages") != 0;
    }
    const size_t box = text.find("/MediaBox [0 0 ");
    if (box != std::string::npos) {
      std::sscanf(text.c_str() + box + 15, "%lf %lf", &printed.width, &printed.height);
    }
    return printed;
  }

  fs::path writePage(const std::string& name, const std::string& page) {
    const fs::path path = dir_.path() / name;
    writeFile(path, page);
    return path;
  }

  ScratchDir dir_;
  int runs_ = 0;
};

// The console messages the page caused; chromium logs each as "...:CONSOLE...] "text", source".
std::string consoleMessages(const std::string& log) {
  std::istringstream in(log);
  std::string messages;
  for (std::string line; std::getline(in, line);) {
    if (line.find(":CONSOLE") != std::string::npos) messages += line + "\n";
  }
  return messages;
}

std::map<std::string, std::string> probeResults(const std::string& dom) {
  std::map<std::string, std::string> results;
  const std::string key = "data-probe=\"";
  size_t at = dom.find(key);
  if (at == std::string::npos) return results;
  std::istringstream in(
      dom.substr(at + key.size(), dom.find('"', at + key.size()) - at - key.size()));
  for (std::string item; in >> item;) {
    size_t equals = item.find('=');
    results[item.substr(0, equals)] = item.substr(equals + 1);
  }
  return results;
}

// Pixels in the rectangle whose colour is the copy's colour under some shading (a factor 0.45 to
// 1.05 on every channel alike, which is what the drawings apply).
int pixelsOfCopy(const Image& image, int copy, int left, int top, int width, int height) {
  const Rgb base = copyColour(copy);
  const double norm = base.r * base.r + base.g * base.g + base.b * base.b;
  int count = 0;
  for (int y = std::max(0, top); y < std::min(image.height, top + height); ++y) {
    for (int x = std::max(0, left); x < std::min(image.width, left + width); ++x) {
      const unsigned char* p = &image.rgba[4 * (y * image.width + x)];
      double k = (p[0] * base.r + p[1] * base.g + p[2] * base.b) / norm;
      if (k < 0.45 || k > 1.05) continue;
      double error =
          std::abs(p[0] - k * base.r) + std::abs(p[1] - k * base.g) + std::abs(p[2] - k * base.b);
      count += error < 12;
    }
  }
  return count;
}

// Sets the view to turn before a screenshot: the copies (indices) unticked, and seen through or
// not; records where the view is.
std::string pieceStateProbe(const std::vector<int>& hidden, bool through) {
  std::string script =
      "<script>\nwindow.addEventListener(\"load\", function () {\n"
      "  var boxes = document.querySelectorAll(\"#toggle-list input\");\n";
  for (int copy : hidden) {
    script += "  boxes[" + std::to_string(copy) + "].checked = false;\n  boxes[" +
              std::to_string(copy) + "].dispatchEvent(new Event(\"change\", {bubbles: true}));\n";
  }
  script += std::string("  var through = document.getElementById(\"see-through\");\n") +
            "  through.checked = " + (through ? "true" : "false") + ";\n" +
            "  through.dispatchEvent(new Event(\"change\"));\n"
            "  var r = document.getElementById(\"turntable\").getBoundingClientRect();\n"
            "  var box = \"box=\" + [r.left, r.top + window.scrollY, r.width, r.height]"
            ".map(Math.round).join(\",\");\n"
            "  probeDone([box]);\n});\n</script>\n";
  return script;
}

// Pixels in the rectangle where the two images differ clearly.
int pixelsThatDiffer(const Image& a, const Image& b, const int box[4]) {
  int count = 0;
  for (int y = std::max(0, box[1]); y < std::min({a.height, b.height, box[1] + box[3]}); ++y) {
    for (int x = std::max(0, box[0]); x < std::min({a.width, b.width, box[0] + box[2]}); ++x) {
      const unsigned char* p = &a.rgba[4 * (y * a.width + x)];
      const unsigned char* q = &b.rgba[4 * (y * b.width + x)];
      count += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
    }
  }
  return count;
}

struct PageCase {
  const char* name;
  std::string text;
};

// The cells "x:y:k,..." (page pixels, copy index k) that show their copy's colour, unshaded, in
// the screenshot; cells below it are not counted.
int cellsInTheirColour(const Image& image, const std::string& cells, const std::string& where) {
  int shown = 0;
  std::istringstream in(cells);
  for (std::string item; std::getline(in, item, ',');) {
    int x = 0, y = 0, copy = 0;
    if (std::sscanf(item.c_str(), "%d:%d:%d", &x, &y, &copy) != 3 || y >= image.height) continue;
    const unsigned char* p = &image.rgba[4 * (y * image.width + x)];
    const Rgb c = copyColour(copy);
    EXPECT_LT(std::abs(p[0] - c.r) + std::abs(p[1] - c.g) + std::abs(p[2] - c.b), 12)
        << where << ": the layer cell at " << x << "," << y << " of copy " << copy;
    ++shown;
  }
  return shown;
}

// The corner puzzle's section with its two assemblies repeated, more than the page draws without
// the script.
Section manyAssemblies(int count);

std::vector<PageCase> pageCases() {
  return {{"built-in", goldenSection()}, {"puzzle", cornerPuzzleSection()}};
}

Section readSection(const std::string& text) {
  Section section;
  io::FileError error;
  EXPECT_EQ(parseSolutionText(text, &section, &error), 1) << error.line << ": " << error.message;
  return section;
}

TEST_F(BrowserTest, theScriptDrawsAndDrivesTheViewWithoutErrors) {
  for (const PageCase& c : pageCases()) {
    const Section section = readSection(c.text);
    std::string page = buildSolutionPage(section, "solutions.txt");
    withProbe(&page, kProbe);
    for (int width : {1280, 360}) {
      Browser browser = show(writePage("probed.html", page), width, 900);
      EXPECT_EQ(consoleMessages(browser.log), "") << c.name << " at " << width;
      std::map<std::string, std::string> probe = probeResults(browser.dom);
      ASSERT_FALSE(probe.empty()) << c.name << ": the probe did not run";
      const std::string where = std::string(c.name) + " at " + std::to_string(width);
      EXPECT_EQ(probe["ready"], "1") << where;
      EXPECT_EQ(probe["errors"], "0") << where;
      EXPECT_EQ(probe["errorsafter"], "0") << where;
      EXPECT_EQ(probe["scroll"], probe["viewport"]) << where << ": something is cut off";
      EXPECT_GT(std::stoi(probe["turntable"]), section.copyCount()) << where;
      EXPECT_EQ(probe["steps"], std::to_string(section.copyCount())) << where;
      EXPECT_GT(std::stoi(probe["stepfaces"]), 0) << where;
      EXPECT_EQ(probe["layers"], c.name == std::string("built-in") ? "3" : "2") << where;
      EXPECT_EQ(probe["sametables"], "1") << where << ": the script's layers differ";
      EXPECT_EQ(probe["live"], "polite") << where;
      EXPECT_EQ(probe["steponly"], "1") << where << ": the step slider's value text";
      EXPECT_EQ(probe["explodetext"], "100_percent_apart") << where;
      if (width < 600) {
        EXPECT_GE(std::stoi(probe["lowest"]), 40) << where << ": a control too small to tap";
      }
      EXPECT_EQ(probe["drag"], "1") << where;
      EXPECT_EQ(probe["key"], "1") << where;
      EXPECT_LT(std::stoi(probe["firststep"]), std::stoi(probe["turntable"])) << where;
      EXPECT_EQ(probe["steptext"].rfind("step_1_of_", 0), 0u) << where << probe["steptext"];
      EXPECT_EQ(probe["staticsteps"], "0") << where << ": the steps are drawn twice";
      EXPECT_EQ(probe["apart"], "1") << where;
      EXPECT_EQ(probe["pulledfirst"], "1") << where << ": the last placed piece moves first";
      const std::string pieces = std::to_string(section.copyCount());
      EXPECT_EQ(probe["pulled"], std::to_string(section.copyCount() - 1) + "/" + pieces) << where;
      EXPECT_EQ(probe["basestays"], "1") << where;
      EXPECT_EQ(probe["inframe"], "1") << where;
      EXPECT_EQ(probe["opened"], "2") << where;
    }
  }
}

// Beyond 64 copies a record takes two characters a value: the script reads every copy of each
// assembly, steps through all of them and opens the next assembly.
TEST_F(BrowserTest, theScriptReadsTheRecordsOfMoreThan64Copies) {
  const Section section = readSection(manyCopiesSection(2));
  std::string page = buildSolutionPage(section, "solutions.txt");
  withProbe(&page, kProbe);
  Browser browser = show(writePage("probed.html", page), 1280, 900);
  EXPECT_EQ(consoleMessages(browser.log), "");
  std::map<std::string, std::string> probe = probeResults(browser.dom);
  ASSERT_FALSE(probe.empty()) << "the probe did not run";
  EXPECT_EQ(probe["ready"], "1");
  EXPECT_EQ(probe["errors"], "0");
  EXPECT_EQ(probe["errorsafter"], "0");
  EXPECT_EQ(probe["steps"], "128");
  EXPECT_EQ(probe["steptext"].rfind("step_1_of_128", 0), 0u) << probe["steptext"];
  EXPECT_EQ(probe["opened"], "2");
}

Section manyAssemblies(int count) {
  Section many = readSection(cornerPuzzleSection());
  const std::vector<uint16_t> two = many.assemblies;
  while (many.assemblyCount() < count) {
    many.assemblies.insert(many.assemblies.end(), two.begin(), two.end());
  }
  return many;
}

// Without scripting the static drawings stay and the view to turn stays hidden; every assembly up
// to the limit is drawn, the first in full, and none beyond. The screenshot shows the first
// assembly's layer cells in their colours. Printed, all those assemblies are laid out, each but
// the first after a page break, without the note for the screen and the pieces; with an address
// naming one, that one alone.
// A script that fails (here on records cut short) says so and leaves the page as it is without
// scripting: the assemblies drawn in the page are laid out again.
TEST_F(BrowserTest, aScriptThatFailsLeavesTheDrawingsWithoutIt) {
  std::string page = buildSolutionPage(readSection(goldenSection()), "solutions.txt");
  const size_t records = page.find("id=\"assemblies\">") + 16;
  page.erase(records, 1);
  withProbe(&page, R"(<script>
window.addEventListener("load", function () {
  probeDone(["errors=" + document.getElementById("script-errors").textContent.length,
             "static=" + countLaidOut(document, ".needs-no-script")]);
});
</script>
)");
  Browser browser = show(writePage("probed.html", page), 1280, 900);
  std::map<std::string, std::string> probe = probeResults(browser.dom);
  ASSERT_FALSE(probe.empty()) << "the probe did not run";
  EXPECT_NE(probe["errors"], "0");
  EXPECT_NE(probe["static"], "0");
}

TEST_F(BrowserTest, withScriptingOffTheAssembliesUpToTheLimitAreDrawn) {
  const Section golden = readSection(goldenSection());
  Browser browser = show(writePage("page.html", buildSolutionPage(golden, "solutions.txt")), 1280,
                         900, "", false);
  EXPECT_EQ(browser.dom.find("data-ready=\"1\""), std::string::npos);
  EXPECT_NE(browser.dom.find("id=\"viewer\" class=\"needs-script\" hidden"), std::string::npos);
  for (const char* id : {"piece-3-top", "assembly-1-top", "assembly-2-step-6"})
    EXPECT_NE(browser.dom.find("id=\"" + std::string(id) + "\""), std::string::npos) << id;

  const Section many = manyAssemblies(kLayerAssemblies + 20);
  const fs::path page = writePage("many.html", buildSolutionPage(many, "solutions.txt"));
  for (int width : {1280, 360}) {
    const std::string where = "at " + std::to_string(width);
    std::map<std::string, std::string> probe =
        probeResults(show(page, width, 4000, "", true, "", kNoScriptProbe).dom);
    ASSERT_FALSE(probe.empty()) << where << ": the probe did not run";
    EXPECT_EQ(probe["ready"], "null") << where << ": the page's script ran";
    EXPECT_EQ(probe["viewer"], "0") << where;
    EXPECT_EQ(probe["full"], std::to_string(kFullAssemblies)) << where;
    EXPECT_EQ(probe["brief"], std::to_string(kLayerAssemblies - kFullAssemblies)) << where;
    EXPECT_EQ(probe["tables"], std::to_string(2 * kLayerAssemblies)) << where;
    EXPECT_EQ(probe["note"], "1") << where;
    EXPECT_EQ(probe["links"], std::to_string(kLayerAssemblies)) << where;
    EXPECT_EQ(probe["cutoff"], "0") << where << ": something is cut off";
    EXPECT_EQ(probe["printed"], std::to_string(kLayerAssemblies)) << where;
    EXPECT_EQ(probe["printnote"], "0") << where;
    EXPECT_EQ(probe["printsteps"], std::to_string(4 * kFullAssemblies)) << where;
    EXPECT_EQ(probe["break"], "page") << where;
    EXPECT_EQ(probe["chosen"], "assembly-5") << where;
    EXPECT_EQ(probe["chosenbreak"], "auto") << where;

    const std::string shot = (dir_.path() / "shot.png").string();
    show(page, width, 4000, shot, true, "", "<script></script>");
    EXPECT_GE(cellsInTheirColour(readPng(shot), probe["cells"], where), 6) << where;
  }
}

// Printed with scripting, the opened assembly alone, without the controls, the view to turn and
// the pieces; with "all", every assembly the page draws without the script, each on a page of its
// own; after printing, the opened one again.
TEST_F(BrowserTest, withScriptingPrintingPrintsTheOpenedAssemblyOrAll) {
  std::string page = buildSolutionPage(manyAssemblies(kLayerAssemblies + 20), "solutions.txt");
  withProbe(&page, kPrintProbe);
  for (int width : {1280, 360}) {
    const std::string where = "at " + std::to_string(width);
    Browser browser = show(writePage("probed.html", page), width, 900);
    EXPECT_EQ(consoleMessages(browser.log), "") << where;
    std::map<std::string, std::string> probe = probeResults(browser.dom);
    ASSERT_FALSE(probe.empty()) << where << ": the probe did not run";
    EXPECT_EQ(probe["controls"], "0") << where;
    EXPECT_EQ(probe["pieces"], "0") << where;
    EXPECT_EQ(probe["detailtables"], "2") << where;
    EXPECT_EQ(probe["detailsteps"], "4") << where;
    EXPECT_EQ(probe["static"], "0") << where << ": the opened assembly prints twice";
    EXPECT_EQ(probe["allfull"], std::to_string(kFullAssemblies)) << where;
    EXPECT_EQ(probe["allbrief"], std::to_string(kLayerAssemblies - kFullAssemblies)) << where;
    EXPECT_EQ(probe["allviewer"], "0") << where;
    EXPECT_EQ(probe["allviews"], "0") << where;
    EXPECT_EQ(probe["allsteps"], std::to_string(4 * kFullAssemblies)) << where;
    EXPECT_EQ(probe["firstbreak"], "auto") << where;
    EXPECT_EQ(probe["break"], "page") << where;
    EXPECT_EQ(probe["afterall"], "0") << where;
    EXPECT_EQ(probe["onestatic"], "0") << where;
    EXPECT_EQ(probe["oneheading"], "Assembly_2_layer_by_layer,_from_the_bottom_up") << where;
    EXPECT_EQ(probe["printed"], "all,one") << where;
    EXPECT_EQ(probe["errors"], "0") << where;
  }
}

// Chromium's own print: A4 pages of one assembly each; with scripting the opened one, without
// it every one the page draws, or the one the address names.
TEST_F(BrowserTest, printedPagesAreA4OfOneAssemblyEach) {
  const struct {
    const char* name;
    Section section;
    bool scripting;
    const char* fragment;
    int pages;
  } cases[] = {
      {"built-in, scripted", readSection(goldenSection()), true, "", 1},
      {"built-in", readSection(goldenSection()), false, "", 2},
      {"built-in, the second", readSection(goldenSection()), false, "#assembly-2", 1},
      {"void, scripted", readSection(voidPuzzleSection()), true, "", 1},
      {"void", readSection(voidPuzzleSection()), false, "", 2},
      {"many", manyAssemblies(kLayerAssemblies + 20), false, "", kLayerAssemblies},
  };
  for (const auto& c : cases) {
    const fs::path page = writePage("page.html", buildSolutionPage(c.section, "solutions.txt"));
    const Printed printed = print(page, c.scripting, c.fragment);
    EXPECT_EQ(printed.pages, c.pages) << c.name;
    EXPECT_NEAR(printed.width, 595.3, 1) << c.name;
    EXPECT_NEAR(printed.height, 841.9, 1) << c.name;
  }
}

// Whichever side an assembly stands on, the script's layer tables for it are the static ones.
TEST_F(BrowserTest, theScriptsLayersAreTheStaticOnesOnEverySide) {
  for (const PageCase& c :
       {PageCase{"built-in", goldenSection()}, PageCase{"void", voidPuzzleSection()},
        PageCase{"corner", cornerPuzzleSection()}}) {
    std::string page = buildSolutionPage(readSection(c.text), "solutions.txt");
    withProbe(&page, kTablesProbe);
    std::map<std::string, std::string> probe =
        probeResults(show(writePage("probed.html", page), 1280, 900).dom);
    ASSERT_FALSE(probe.empty()) << c.name << ": the probe did not run";
    EXPECT_EQ(probe["assembly-1"], "1") << c.name;
    EXPECT_EQ(probe["assembly-2"], "1") << c.name;
    EXPECT_EQ(probe["errors"], "0") << c.name;
  }
}

// The screenshots show every copy's colour: in the pieces at the top of the page, and in the view
// to turn where the probe found it.
TEST_F(BrowserTest, screenshotsAtDesktopAndPhoneWidthsShowTheDrawings) {
  for (const PageCase& c : pageCases()) {
    const Section section = readSection(c.text);
    const std::string page = buildSolutionPage(section, "solutions.txt");
    for (int width : {1280, 360}) {
      const int height = 3000;
      std::string probed = page;
      withProbe(&probed, kProbe);
      std::map<std::string, std::string> probe =
          probeResults(show(writePage("probed.html", probed), width, height).dom);
      int box[4] = {0, 0, 0, 0};
      ASSERT_EQ(
          std::sscanf(probe["box"].c_str(), "%d,%d,%d,%d", &box[0], &box[1], &box[2], &box[3]), 4)
          << c.name;
      const std::string shot = (dir_.path() / "shot.png").string();
      show(writePage("page.html", page), width, height, shot);
      Image image = readPng(shot);
      ASSERT_GE(image.width, width) << c.name;
      const std::string where = std::string(c.name) + " at " + std::to_string(width);
      EXPECT_LE(box[0] + box[2], width) << where << ": the view is cut off";
      for (int copy = 0; copy < section.copyCount(); ++copy) {
        EXPECT_GT(pixelsOfCopy(image, copy, box[0], box[1], box[2], box[3]), 200)
            << where << ": copy " << copy << " missing from the view to turn";
      }
      for (size_t p = 0; p < section.pieces.size(); ++p) {
        EXPECT_GT(pixelsOfCopy(image, section.pieces[p].first_copy, 0, 0, width, box[1]), 400)
            << where << ": piece " << p << " missing above the view";
      }
      EXPECT_GT(cellsInTheirColour(image, probe["cells"], where), 0)
          << where << ": the opened assembly's layers";
    }
  }
}

// In the cage the cube is out of sight: hiding it changes no pixel of the view, and hiding the
// cage instead shows the cube alone. Seen through, the cube shows inside the cage: hiding it then
// changes the picture.
TEST_F(BrowserTest, screenshotsShowAPieceInsideOthersOnlyWhenSeenThrough) {
  const Section cage = readSection(cagePuzzleSection());
  const std::string page = buildSolutionPage(cage, "solutions.txt");
  const int width = 1280, height = 1600, kCage = 0, kCube = 1;
  auto shot = [&](const std::vector<int>& hidden, bool through) {
    std::string probed = page;
    withProbe(&probed, pieceStateProbe(hidden, through));
    const std::string path = (dir_.path() / "shot.png").string();
    show(writePage("probed.html", probed), width, height, path);
    return readPng(path);
  };
  std::string probed = page;
  withProbe(&probed, pieceStateProbe({}, false));
  std::map<std::string, std::string> probe =
      probeResults(show(writePage("probed.html", probed), width, height).dom);
  int box[4] = {0, 0, 0, 0};
  ASSERT_EQ(std::sscanf(probe["box"].c_str(), "%d,%d,%d,%d", &box[0], &box[1], &box[2], &box[3]),
            4);
  const Image whole = shot({}, false), without_cube = shot({kCube}, false);
  const Image cube_alone = shot({kCage}, false);
  ASSERT_GE(whole.width, width);
  EXPECT_GT(pixelsOfCopy(whole, kCage, box[0], box[1], box[2], box[3]), 2000);
  EXPECT_EQ(pixelsOfCopy(whole, kCube, box[0], box[1], box[2], box[3]), 0);
  EXPECT_EQ(pixelsThatDiffer(whole, without_cube, box), 0);
  EXPECT_GT(pixelsOfCopy(cube_alone, kCube, box[0], box[1], box[2], box[3]), 200);
  EXPECT_EQ(pixelsOfCopy(cube_alone, kCage, box[0], box[1], box[2], box[3]), 0);
  const Image through = shot({}, true), through_without_cube = shot({kCube}, true);
  EXPECT_GT(pixelsThatDiffer(through, through_without_cube, box), 200);
  EXPECT_GT(pixelsThatDiffer(through, whole, box), 2000);
}

// The disassembly player steps forward and back through the moves, outlining the pieces each
// moves; stepped back to the start, or on a build control, the build view is back as it was. An
// assembly that does not come apart has nothing to play. The screenshot at the last move shows
// every piece in the view.
TEST_F(BrowserTest, theDisassemblyPlaysForwardAndBack) {
  const Section lock = readSection(lockPuzzleSection());
  std::string page = buildSolutionPage(lock, "solutions.txt");
  withProbe(&page, kApartProbe);
  const fs::path probed = writePage("probed.html", page);
  Browser browser = show(probed, 1280, 900);
  EXPECT_EQ(consoleMessages(browser.log), "");
  std::map<std::string, std::string> probe = probeResults(browser.dom);
  ASSERT_FALSE(probe.empty()) << "the probe did not run";
  EXPECT_EQ(probe["ready"], "1");
  EXPECT_EQ(probe["errors"], "0");
  EXPECT_EQ(probe["level"].rfind("Level_1.2:_3_moves_take_it_apart", 0), 0u) << probe["level"];
  EXPECT_EQ(probe["max"], "3");
  EXPECT_EQ(probe["disabled"], "0");
  EXPECT_EQ(probe["text1"], "move_1_of_3:_piece_2__bar__-x_out");
  EXPECT_EQ(probe["moving1"], "2");
  EXPECT_EQ(probe["valuetext1"], "1") << "the move slider's value text";
  EXPECT_EQ(probe["live"], "polite");
  EXPECT_EQ(probe["changed1"], "1");
  EXPECT_EQ(probe["text2"], "move_2_of_3:_piece_3__cube__+z_1");
  EXPECT_EQ(probe["text3"], "move_3_of_3:_piece_1__case__+x_out");
  EXPECT_EQ(probe["moving3"], "1");
  EXPECT_EQ(probe["text0"], "put_together");
  EXPECT_EQ(probe["moving0"], "none");
  EXPECT_EQ(probe["rebuilt"], "1");
  EXPECT_EQ(probe["afterbuild"], "put_together");
  EXPECT_EQ(probe["buildstep"], "3/3") << "the pieces taken apart are all of them";
  EXPECT_EQ(probe["buildtext"].rfind("With_the_puzzle_", 0), 0u) << probe["buildtext"];
  EXPECT_NE(
      probe["buildtext"].find("place_the_pieces_in_this_order,_the_disassembly_above_played_back"),
      std::string::npos)
      << probe["buildtext"];
  EXPECT_EQ(probe["caption1"], "1._piece_3__cube_");
  EXPECT_EQ(probe["caption2"], "2._piece_1__case_:_in_along_-x,_then_piece_3__cube__-z_1");
  EXPECT_EQ(probe["caption3"], "3._piece_2__bar_:_in_along_+x");
  EXPECT_EQ(probe["ways"], "2") << "the case's way in and the bar's";
  EXPECT_EQ(probe["staticsteps"], "0");
  EXPECT_EQ(probe["steptext2"],
            "step_2_of_3:_piece_1__case_:_in_along_-x,_then_piece_3__cube__-z_1");
  EXPECT_EQ(probe["played"], "moving,there") << "the step's button plays it";
  probe = probeResults(show(probed, 360, 900).dom);
  EXPECT_EQ(probe["text3"], "move_3_of_3:_piece_1__case__+x_out") << "at a phone's width";
  EXPECT_EQ(probe["scroll"], probe["viewport"]) << "at a phone's width, something is cut off";

  const std::string shot = (dir_.path() / "shot.png").string();
  show(probed, 1280, 2000, shot);
  Image image = readPng(shot);
  int box[4] = {0, 0, 0, 0};
  const std::map<std::string, std::string> plain = probeResults(
      show(writePage("plain.html", [&] {
             std::string p = buildSolutionPage(lock, "solutions.txt");
             withProbe(&p, kProbe);
             return p;
           }()),
           1280, 2000)
          .dom);
  ASSERT_EQ(std::sscanf(plain.at("box").c_str(), "%d,%d,%d,%d", &box[0], &box[1], &box[2], &box[3]),
            4);
  for (int copy = 0; copy < lock.copyCount(); ++copy) {
    EXPECT_GT(pixelsOfCopy(image, copy, box[0], box[1], box[2], box[3]), 100)
        << "copy " << copy << " missing from the view taken apart";
  }

  std::string cage = buildSolutionPage(readSection(cagePuzzleSection()), "solutions.txt");
  withProbe(&cage, kApartProbe);
  probe = probeResults(show(writePage("cage.html", cage), 1280, 900).dom);
  ASSERT_FALSE(probe.empty()) << "the probe did not run";
  EXPECT_EQ(probe["level"], "Does_not_come_apart.");
  EXPECT_EQ(probe["disabled"], "1");
  EXPECT_EQ(probe["text1"], "");
  EXPECT_EQ(probe["errors"], "0");
}

// One corner for every step of an assembly, and the view to turn starts from it and comes back to
// it; every step and the view stand on the floor of the target's footprint with its near edge
// named. A piece unticked is gone from the view, in the next assembly too, until shown again; seen
// through, the faces where pieces meet are drawn as well, translucent.
TEST_F(BrowserTest, theViewKeepsItsBearingsAndHidesOrSeesThroughPieces) {
  for (const PageCase& c : pageCases()) {
    const Section section = readSection(c.text);
    std::string page = buildSolutionPage(section, "solutions.txt");
    withProbe(&page, kViewProbe);
    Browser browser = show(writePage("probed.html", page), 1280, 900);
    EXPECT_EQ(consoleMessages(browser.log), "") << c.name;
    std::map<std::string, std::string> probe = probeResults(browser.dom);
    ASSERT_FALSE(probe.empty()) << c.name << ": the probe did not run";
    const std::string steps = std::to_string(section.copyCount());
    EXPECT_EQ(probe["corners"].rfind("seen_from_above,_", 0), 0u) << c.name << probe["corners"];
    EXPECT_EQ(probe["corners"].find('|'), std::string::npos) << c.name << probe["corners"];
    EXPECT_EQ(probe["told"], "1") << c.name;
    EXPECT_EQ(probe["stepfloors"], steps) << c.name;
    EXPECT_EQ(probe["stepedges"], steps) << c.name;
    EXPECT_EQ(probe["tablefloor"], "1") << c.name;
    EXPECT_TRUE(probe["tableedge"] == "front" || probe["tableedge"] == "back") << c.name;
    EXPECT_EQ(probe["sameview"], "1") << c.name << ": the view to turn starts elsewhere";
    EXPECT_EQ(probe["turned"], "1") << c.name;
    EXPECT_EQ(probe["reset"], "1") << c.name;
    EXPECT_EQ(probe["toggles"], steps) << c.name;
    std::string all, rest;
    for (int copy = 0; copy < section.copyCount(); ++copy) {
      all += (copy ? "," : "") + std::to_string(section.copy_number[copy]);
      if (copy > 0) rest += (copy > 1 ? "," : "") + std::to_string(section.copy_number[copy]);
    }
    EXPECT_EQ(probe["all"], all) << c.name;
    EXPECT_EQ(probe["hidden"], rest) << c.name;
    EXPECT_EQ(probe["hiddennext"], rest) << c.name;
    EXPECT_EQ(probe["shown"], all) << c.name;
    EXPECT_EQ(probe["ticked"], steps) << c.name;
    EXPECT_EQ(probe["through"], "1") << c.name;
    EXPECT_EQ(probe["errors"], "0") << c.name;
  }
}

// The address follows the open assembly: "#open-2" at load opens it, opening another adds a
// history entry that back and forward return to, a link to "#open-2" opens it, and an address
// past the last assembly opens the last one and names it. Staying on the last one adds nothing.
TEST_F(BrowserTest, theAddressFollowsTheOpenAssemblyThroughTheHistory) {
  const Section section = readSection(goldenSection());
  ASSERT_EQ(section.assemblyCount(), 2);
  std::string page = buildSolutionPage(section, "solutions.txt");
  withProbe(&page, kAddressProbe);
  Browser browser = show(writePage("probed.html", page), 1280, 900, "", true, "#open-2");
  EXPECT_EQ(consoleMessages(browser.log), "");
  std::map<std::string, std::string> probe = probeResults(browser.dom);
  ASSERT_FALSE(probe.empty()) << "the probe did not run";
  const std::map<std::string, std::string> wanted = {
      {"loaded", "2#open-2,0"},  {"previous", "1#open-1,1"}, {"back", "2#open-2,1"},
      {"forward", "1#open-1,1"}, {"link", "2#open-2,2"},     {"atlast", "2#open-2,2"},
      {"typed", "1#open-1,3"},   {"far", "2#open-2,4"},      {"errors", "0"}};
  for (const auto& [key, value] : wanted) EXPECT_EQ(probe[key], value) << key;
}

}  // namespace

}  // namespace korvandel::pictures
