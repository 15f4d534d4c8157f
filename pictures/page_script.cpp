// The script draws with the same rules as the static drawings: faces that touch no other shown
// cube, painted far to near, each in its copy's colour with its number; the new piece of a step
// with a heavy outline. The turned view is an orthographic projection under a rotation
// (turn about the vertical, then tilt), which for the four upper corners is exactly the static
// drawings' isometric view.
#include "pictures/page_script.h"

namespace korvandel::pictures {

// The rules depend on class names that the script and the markup share. While the html element has
// the class scripted, everything marked needs-no-script and the brief sections are hidden;
// kScriptStart takes that class away when main throws, and these rules alone then bring the plain
// drawings back. A class renamed here has to be renamed in the script strings and in the page's
// markup too. This text does not pass through compacted, so it reaches the page with its
// indentation.
const char kPageStyle[] =
    R"css(body { font-family: sans-serif; margin: 1em auto; padding: 0 0.8em; color: #222;
  max-width: 70em; line-height: 1.4; }
svg { max-width: 100%; height: auto; }
figure { display: inline-block; margin: 0 1em 1em 0; vertical-align: top; max-width: 100%; }
figcaption { font-size: 0.9em; max-width: 24em; }
.cards { display: flex; flex-wrap: wrap; gap: 0.8em; }
.piece { border: 1px solid #ccc; border-radius: 6px; padding: 0.5em; margin: 0; }
.pair { display: flex; flex-wrap: wrap; gap: 0.5em; align-items: center; }
.swatch { display: inline-block; width: 1em; height: 1em; border: 1px solid #222;
  vertical-align: middle; }
.steps svg { margin: 0 0.8em 0.8em 0; }
.layers { display: flex; flex-wrap: wrap; align-items: flex-start; }
table.layer { border-collapse: collapse; margin: 0 1.2em 0.8em 0; }
.layer caption { font-size: 0.9em; white-space: nowrap; }
.layer th { font-size: 0.75em; font-weight: normal; color: #555; padding: 0 0.3em 0 0;
  text-align: right; }
.layer td { width: 32px; height: 32px; padding: 0; border: 1px solid #222; text-align: center;
  font-size: 15px; text-shadow: 0 0 2px #fff, 0 0 2px #fff, 0 0 2px #fff; }
.layer td.e { background: #fff; border: 1px dashed #bbb; }
.layer tr:last-child td { border-bottom: 3px solid #222; }
.layer td, .swatch { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
nav a { display: inline-block; min-width: 1.8em; }
.notice { font-weight: bold; }
#script-errors { color: #a00; white-space: pre-wrap; }
#viewer { border-top: 1px solid #ccc; margin-top: 1em; }
#turntable { display: block; width: 100%; max-width: 480px; height: auto; aspect-ratio: 1;
  touch-action: none; cursor: grab; border: 1px solid #ddd; border-radius: 6px; }
#turntable:focus { outline: 2px solid #0072b2; }
.controls { margin: 0.5em 0; }
.controls input[type=range] { width: 12em; max-width: 55vw; vertical-align: middle; }
#assembly-number { width: 5em; }
.toggle { display: inline-block; white-space: nowrap; margin-right: 0.4em; }
.toggle .swatch { margin: 0 0.15em; }
button { font-size: 1em; padding: 0.2em 0.6em; margin: 0.15em 0; }
html.scripted .needs-no-script, html.scripted section.brief { display: none; }
@media (max-width: 480px) { body { padding: 0 0.5em; } h1 { font-size: 1.4em; } }
@media (max-width: 600px), (pointer: coarse) {
  button, input[type=number] { min-height: 40px; min-width: 40px; }
  input[type=range] { height: 40px; }
  nav a { min-height: 40px; line-height: 40px; }
  label.toggle { display: inline-flex; align-items: center; min-height: 40px; min-width: 40px; }
}
@page { size: A4; margin: 12mm; }
@media print {
  body { max-width: none; margin: 0; padding: 0; font-size: 10pt; }
  h1 { font-size: 14pt; margin: 0 0 2mm; }
  h2 { font-size: 12pt; margin: 0 0 1mm; }
  h3 { font-size: 10.5pt; margin: 2mm 0 1mm; }
  p { margin: 1mm 0; }
  #pieces, #the-target, #script-errors, #viewer > h2, .pick, .controls, .hint, #turntable,
  p.needs-no-script, nav.needs-no-script, .reading, .views { display: none !important; }
  #viewer { border: 0; margin: 0; }
  #viewer #apart-controls { display: block !important; }
  #apart-controls > :not(#apart-level) { display: none; }
  figure { margin: 0 2mm 2mm 0; }
  figcaption { font-size: 8pt; }
  table.layer { margin: 0 3mm 2mm 0; }
  .layer td { width: 5mm; height: 5mm; font-size: 7pt; }
  .steps { display: grid; grid-template-columns: repeat(auto-fill, minmax(29mm, 1fr));
    gap: 1mm 2mm; }
  .steps figure { margin: 0; }
  .steps figcaption { font-size: 7pt; }
  .steps svg { margin: 0; }
  section.assembly, #detail { break-inside: avoid; }
  section.assembly + section.assembly { break-before: page; }
  html.scripted:not(.print-all) section.assembly { display: none; }
  html.print-all #viewer { display: none; }
  html.print-all section.brief, html.print-all section.assembly .needs-no-script {
    display: block; }
  body:has(section.assembly:target) section.assembly:not(:target) { display: none; }
  section.assembly:target, section.assembly + section.assembly:target { break-before: auto; }
}
)css";

// The text opens a function and leaves it open; kScriptStart closes it, so this string is not a
// complete script by itself. pageScript may put kApartScript between the two, and that text then
// shares the same local variables and functions. This works because main is only declared here and
// is called from kScriptStart, once every replacement is in place. The error listener is
// registered first, so that an error thrown later in an event handler also shows in
// #script-errors. The delimiter js is needed because the script itself contains a closing
// parenthesis followed by a quote.
const char kScriptBody[] = R"js((function () {
  "use strict";
  var errorBox = document.getElementById("script-errors");
  function report(message) {
    errorBox.hidden = false;
    errorBox.textContent += "Script error: " + message + "\n";
    if (window.console) console.error("Script error: " + message);
  }
  window.addEventListener("error", function (e) { report(e.message); });

  // As kFrom in assembly_order.cpp: for each way of standing, the source [axis, sign] of each
  // axis of the standing puzzle.
  var FROM = [[[0, 1], [1, 1], [2, 1]], [[0, 1], [2, 1], [1, -1]], [[1, -1], [0, 1], [2, 1]],
              [[0, 1], [1, -1], [2, -1]], [[0, 1], [2, -1], [1, 1]], [[1, 1], [0, -1], [2, 1]]];
  var CORNERS = [[1, 1, 1], [-1, 1, 1], [1, 1, -1], [-1, 1, -1]];
  var DIRECTIONS = [[1, 0, 0], [-1, 0, 0], [0, 1, 0], [0, -1, 0], [0, 0, 1], [0, 0, -1]];
  var LIGHT = normalise([0.35, 0.8, 0.5]);
  // As kArrowFrom and the others in solution_page.cpp: the floor's marker in cube units from its
  // edge, the arrow from ARROW_FROM to ARROW_TO and ARROW_HALF to each side, the word at
  // EDGE_WORD_AT; the word's size and half extent in pixels.
  var ARROW_FROM = 0.15, ARROW_TO = 0.5, ARROW_HALF = 0.25, EDGE_WORD_AT = 0.95;
  var EDGE_WORD_SIZE = 13, EDGE_WORD_HALF_WIDTH = 18, EDGE_WORD_HALF_HEIGHT = 9;
  // As appendWay in solution_page.cpp: the way's arrowhead HEAD cube units long, its tip HEAD_TIP
  // of that beyond the way's end, HEAD_HALF of it to each side.
  var HEAD = 0.4, HEAD_TIP = 0.3, HEAD_HALF = 0.5;
  var GAP = 1;  // cubes between pieces pulled apart
  var data, records, M, T, W, recordLength, state, current;

  function normalise(v) {
    var n = Math.hypot(v[0], v[1], v[2]);
    return [v[0] / n, v[1] / n, v[2] / n];
  }
  // Value k of a record: W characters, each '0' + a digit of base 64.
  function decode(text, k) {
    var v = 0;
    for (var j = 0; j < W; j++) v = v * 64 + text.charCodeAt(k * W + j) - 48;
    return v;
  }
  function esc(text) {
    return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
        .replace(/"/g, "&quot;");
  }

  // One assembly from its record (n from 1): the way it stands, the corner all its steps are seen
  // from, its order (fromApart: the build of its disassembly) and its cells standing; and the
  // floor it stands on, the target's footprint, which places every corner at (x, 0, z) + at.
  function readAssembly(n) {
    var r = records.substr((n - 1) * recordLength, recordLength);
    var stand = decode(r, 0), s = stand % 6, box = data.box, a = {
      n: n, lowerable: stand % 12 < 6, fromApart: stand >= 12, stand: s,
      corner: CORNERS[decode(r, 1)], order: [], cells: [],
      box: [box[FROM[s][0][0]], box[FROM[s][1][0]], box[FROM[s][2][0]]]
    };
    a.floor = {loops: data.floor[s], at: [0, 0, 0], box: a.box};
    for (var i = 0; i < M; i++) a.order.push(decode(r, 2 + i));
    for (var t = 0; t < T; t++) {
      var file = [data.target[3 * t], data.target[3 * t + 1], data.target[3 * t + 2]], p = [];
      for (var k = 0; k < 3; k++) {
        var f = FROM[s][k], v = file[f[0]];
        p.push(f[1] > 0 ? v : box[f[0]] - 1 - v);
      }
      a.cells.push({p: p, copy: decode(r, 2 + M + t)});
    }
    // The copies it holds come first in its order; a cell left empty holds M.
    var held = {};
    a.cells.forEach(function (c) { if (c.copy < M) held[c.copy] = true; });
    a.used = Object.keys(held).length;
    return a;
  }

  // Pulling apart takes the build back: each piece moves the way it came in, out (a.dirs[copy]:
  // [axis, sign] of the standing puzzle, or null for a piece that stays; up for every piece
  // lowered in), far enough that each of its cubes is GAP clear of every cube, pulled, of the
  // pieces placed before it that comes closer than GAP to its line. The slider moves them one
  // after another, the last placed first, each over its own stretch, so that a piece lowered in
  // never passes through one placed after it.
  function planPull(a) {
    var cubes = {}, by = {}, from = {}, movers = [];
    a.cells.forEach(function (c) {
      if (c.copy < M) (cubes[c.copy] = cubes[c.copy] || []).push(c.p);
    });
    for (var i = 0; i < a.used; i++) {
      var copy = a.order[i], d = a.dirs ? a.dirs[copy] : [1, 1], far = 0;
      by[copy] = [0, 0, 0];
      if (!d) continue;
      var axis = d[0], u = (axis + 1) % 3, w = (axis + 2) % 3;
      for (var j = 0; j < i; j++) {
        var o = by[a.order[j]];
        cubes[copy].forEach(function (p) {
          cubes[a.order[j]].forEach(function (q) {
            var du = Math.abs(q[u] + o[u] - p[u]), dw = Math.abs(q[w] + o[w] - p[w]);
            if (du >= 1 + GAP || dw >= 1 + GAP) return;
            far = Math.max(far, d[1] * (q[axis] + o[axis] - p[axis]) + 1 + GAP);
          });
        });
      }
      by[copy][axis] = d[1] * far;
      if (far > 0) movers.push(copy);
    }
    var n = movers.length, width = n > 1 ? 0.4 : 1;
    movers.reverse().forEach(function (copy, r) {
      from[copy] = n > 1 ? r * (1 - width) / (n - 1) : 0;
    });
    a.pulls = {by: by, from: from, width: width};
  }
  // Where the copy is pulled to at the slider's position (0 to 1).
  function pulled(pulls, copy, explode) {
    var from = pulls ? pulls.from[copy] : undefined;
    if (from === undefined || explode <= from) return [0, 0, 0];
    var t = Math.min(1, (explode - from) / pulls.width);
    return pulls.by[copy].map(function (v) { return v * t; });
  }

  // What the disassembly player (kApartScript) replaces: how the opened assembly is arranged for
  // its steps; the assembly to draw after k steps; how step k brings its piece in, to follow its
  // name in a caption, and its way in, as points of the drawing (null for none); the text above
  // the steps.
  function arrange(a) { planPull(a); }
  function stepAssembly(a) { return a; }
  function stepWay() { return ""; }
  function stepPath() { return null; }
  function buildText(a) {
    return a.lowerable ? "<p>With the puzzle " + esc(data.stand[a.stand]) + ", place the pieces " +
        "in this order: each one is lowered straight down into its place and rests on the " +
        "table or on the pieces already there. The new piece has the heavy outline." :
        "<p class=\"notice\">On whichever side the puzzle stands, some piece cannot be " +
        "lowered straight down into its place: the pieces interlock. Shown instead is the " +
        "bottom-first order, " + esc(data.stand[a.stand]) + " (pieces by their lowest cube); " +
        "some must be slid in from the side.";
  }

  function rotation(yaw, pitch) {
    var cy = Math.cos(yaw), sy = Math.sin(yaw), cp = Math.cos(pitch), sp = Math.sin(pitch);
    // Rx(pitch) * Ry(yaw)
    return [[cy, 0, sy], [sp * sy, cp, -sp * cy], [-cp * sy, sp, cp * cy]];
  }
  // The [yaw, pitch] that turn the view to be seen from the corner.
  function cornerAngles(c) { return [Math.atan2(-c[0], c[2]), Math.atan(c[1] / Math.SQRT2)]; }
  function cornerRotation(corner) {
    var angles = cornerAngles(corner);
    return rotation(angles[0], angles[1]);
  }
  function apply(R, v) {
    return [R[0][0] * v[0] + R[0][1] * v[1] + R[0][2] * v[2],
            R[1][0] * v[0] + R[1][1] * v[1] + R[1][2] * v[2],
            R[2][0] * v[0] + R[2][1] * v[1] + R[2][2] * v[2]];
  }
  function shade(hex, factor) {
    var c = parseInt(hex.slice(1), 16), out = "rgb(";
    [16, 8, 0].forEach(function (shift, i) {
      out += (i ? "," : "") + Math.round(((c >> shift) & 255) * factor);
    });
    return out + ")";
  }

  // Draws the shown copies of a standing assembly into the svg element, rotated by R, each copy
  // pulled apart as far as explode (0 to 1) takes it, over the floor of its footprint with its
  // edge nearer the viewer marked front or back, and the way (points of the standing assembly,
  // or null) as an arrow over them. look.hidden[copy] leaves a copy out; look.through also draws
  // the faces where two copies meet, translucent, so that pieces hidden behind others show;
  // look.moving[copy] outlines a copy as moving. The frame is the sphere around the box and the
  // cubes drawn, the same for every turn, or with fit the drawing's own box; the cubes not pulled
  // keep their coordinates; the frame grows to hold the pulled ones. Returns the number of faces
  // drawn.
  function drawCells(svg, a, shown, highlight, R, explode, unit, fit, look, way) {
    look = look || {};
    var hidden = look.hidden || {}, through = !!look.through, moving = look.moving || {};
    var shift = {}, near = [0, 0, 0], far = a.box.slice();
    var centre = [a.box[0] / 2, a.box[1] / 2, a.box[2] / 2];
    function drawn(c) { return shown[c.copy] && !hidden[c.copy]; }
    a.cells.forEach(function (c) {
      if (!drawn(c)) return;
      var s = shift[c.copy] || (shift[c.copy] = pulled(a.pulls, c.copy, explode));
      for (var k = 0; k < 3; k++) {
        near[k] = Math.min(near[k], c.p[k] + s[k]);
        far[k] = Math.max(far[k], c.p[k] + s[k] + 1);
      }
    });
    var faces = visibleFaces(a, drawn, shift, R, unit, centre, through);
    var parts = [], low = [Infinity, Infinity], high = [-Infinity, -Infinity];
    function track(p) {
      low = [Math.min(low[0], p[0]), Math.min(low[1], p[1])];
      high = [Math.max(high[0], p[0]), Math.max(high[1], p[1])];
      return pointText(p);
    }
    var floor = floorDrawing(a.floor, R, unit, centre, track);
    var fromAbove = R[2][1] > 0;
    if (fromAbove) parts.push(floor.svg);
    faces.forEach(function (f) {
      var copy = data.copies[f.copy], strong = f.copy === highlight;
      var heavy = strong || moving[f.copy];
      var light = 0.62 + 0.38 * Math.max(0, f.normal[0] * LIGHT[0] + f.normal[1] * LIGHT[1] +
                                             f.normal[2] * LIGHT[2]);
      var text = f.points.map(track).join(" ");
      parts.push("<polygon points=\"" + text + "\" fill=\"" + shade(copy[2], light) +
                 (through ? "\" fill-opacity=\"0.3" : "") +
                 "\" stroke=\"" + (heavy ? "#000" : "#222") + "\" stroke-width=\"" +
                 (heavy ? 3 : 0.8) + "\" stroke-linejoin=\"round\" data-copy=\"" + copy[0] +
                 (moving[f.copy] ? "\" class=\"moving" : "") + "\"/>");
      if (f.numbered) {
        var size = 0.36 * unit;
        parts.push("<text x=\"" + f.centre[0].toFixed(1) + "\" y=\"" + f.centre[1].toFixed(1) +
                   "\" font-size=\"" + size.toFixed(1) + "\" text-anchor=\"middle\" " +
                   "dy=\"0.35em\" stroke=\"#fff\" stroke-width=\"" + (size / 6).toFixed(1) +
                   "\" paint-order=\"stroke\"" + (strong ? " font-weight=\"bold\"" : "") + ">" +
                   copy[0] + "</text>");
      }
    });
    if (!fromAbove) parts.push(floor.svg);
    if (way && way.length > 1) parts.push(wayDrawing(way, R, unit, centre, track));
    var fitted = fit && faces.length > 0;
    var box = frameBox(fitted ? [low, high] : null, [near, far], floor.reach, R, unit, centre);
    if (fitted) {
      svg.setAttribute("width", box[2].toFixed(0));
      svg.setAttribute("height", box[3].toFixed(0));
    }
    svg.setAttribute("viewBox", box.map(function (v) { return v.toFixed(1); }).join(" "));
    svg.innerHTML = parts.join("");
    return faces.length;
  }
  function pointText(p) { return p[0].toFixed(1) + "," + p[1].toFixed(1); }

  // The faces of the drawn cells (drawn(c)) that the viewer sees, each copy moved by its shift,
  // sorted far to near: a face between two cells of one copy never, between two copies only
  // seen through or when the two are pulled apart.
  function visibleFaces(a, drawn, shift, R, unit, centre, through) {
    var occupied = {}, faces = [];
    a.cells.forEach(function (c) { if (drawn(c)) occupied[c.p.join(",")] = c.copy; });
    a.cells.forEach(function (c) {
      if (!drawn(c)) return;
      var s = shift[c.copy], o = [s[0] - centre[0], s[1] - centre[1], s[2] - centre[2]];
      var middle = apply(R, [c.p[0] + 0.5 + o[0], c.p[1] + 0.5 + o[1], c.p[2] + 0.5 + o[2]]);
      DIRECTIONS.forEach(function (d) {
        var key = (c.p[0] + d[0]) + "," + (c.p[1] + d[1]) + "," + (c.p[2] + d[2]);
        var next = occupied[key], apart = next !== undefined && shift[next].join() !== s.join();
        if (next !== undefined && (next === c.copy || (!through && !apart))) return;
        var normal = apply(R, d);
        if (normal[2] <= 1e-6) return;
        var axis = d[0] ? 0 : d[1] ? 1 : 2, u = (axis + 1) % 3, w = (axis + 2) % 3, points = [];
        [[-1, -1], [1, -1], [1, 1], [-1, 1]].forEach(function (q) {
          var corner = [c.p[0] + 0.5 + o[0], c.p[1] + 0.5 + o[1], c.p[2] + 0.5 + o[2]];
          corner[axis] += 0.5 * d[axis];
          corner[u] += 0.5 * q[0];
          corner[w] += 0.5 * q[1];
          var v = apply(R, corner);
          points.push([v[0] * unit, -v[1] * unit]);
        });
        var at = apply(R, [c.p[0] + 0.5 + o[0] + 0.5 * d[0], c.p[1] + 0.5 + o[1] + 0.5 * d[1],
                           c.p[2] + 0.5 + o[2] + 0.5 * d[2]]);
        faces.push({points: points, depth: middle[2], near: at[2], copy: c.copy, normal: normal,
                    centre: [at[0] * unit, -at[1] * unit], numbered: normal[2] > 0.35,
                    outer: next === undefined || apart});
      });
    });
    faces.sort(function (p, q) { return p.depth - q.depth || p.near - q.near; });
    if (through) numberOuterFaces(faces);
    return faces;
  }

  // The way (points of the standing assembly) as a black line with a white edge and an
  // arrowhead at its end; track takes each point drawn, into the drawing's box.
  function wayDrawing(way, R, unit, centre, track) {
    var ends = way.map(function (p) {
      var v = apply(R, [p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]]);
      var q = [v[0] * unit, -v[1] * unit];
      track(q);
      return q;
    });
    var line = ends.map(pointText).join(" ");
    var tip = ends[ends.length - 1], back = ends[ends.length - 2], dx = tip[0] - back[0];
    var dy = tip[1] - back[1], length = Math.hypot(dx, dy) || 1, head = HEAD * unit;
    var ux = dx / length, uy = dy / length;
    var arrow = [[tip[0] + ux * head * HEAD_TIP, tip[1] + uy * head * HEAD_TIP],
                 [tip[0] - ux * head - uy * head * HEAD_HALF,
                  tip[1] - uy * head + ux * head * HEAD_HALF],
                 [tip[0] - ux * head + uy * head * HEAD_HALF,
                  tip[1] - uy * head - ux * head * HEAD_HALF]];
    return "<polyline class=\"way\" points=\"" + line + "\" fill=\"none\" " +
           "stroke=\"#fff\" stroke-width=\"6\" stroke-linejoin=\"round\" " +
           "stroke-linecap=\"round\"/><polyline points=\"" + line + "\" fill=\"none\" " +
           "stroke=\"#000\" stroke-width=\"2.5\" stroke-linejoin=\"round\"/><polygon " +
           "points=\"" + arrow.map(pointText).join(" ") + "\" fill=\"#000\" stroke=\"#fff\" " +
           "stroke-width=\"1.5\"/>";
  }

  // The viewBox [x, y, width, height] of a drawing: with drawnBox, the [low, high] corners of what
  // was drawn, that box and a margin; else the square around the sphere that holds the extent
  // [near, far] of the box and the cubes, and the floor's word floorReach from the centre.
  function frameBox(drawnBox, extent, floorReach, R, unit, centre) {
    var margin = 0.4 * unit;
    if (drawnBox) {
      var low = drawnBox[0], high = drawnBox[1];
      return [low[0] - margin, low[1] - margin, high[0] - low[0] + 2 * margin,
              high[1] - low[1] + 2 * margin];
    }
    var near = extent[0], far = extent[1];
    var r = (0.5 * Math.hypot(far[0] - near[0], far[1] - near[1], far[2] - near[2]) + 0.6) * unit;
    var mid = apply(R, [0, 1, 2].map(function (k) { return (near[k] + far[k]) / 2 - centre[k]; }));
    r = Math.max(r, floorReach + 0.5 * unit + Math.hypot(mid[0], mid[1]) * unit);
    return [mid[0] * unit - r, -mid[1] * unit - r, 2 * r, 2 * r];
  }

  // Seen through, the faces where copies meet would bear numbers over one another: only the faces
  // on the outside keep theirs, and a copy with none there its nearest face's.
  function numberOuterFaces(faces) {
    var nearest = {};
    faces.forEach(function (f) {
      if (!f.numbered) return;
      if (f.outer) {
        nearest[f.copy] = null;
        return;
      }
      f.numbered = false;
      if (nearest[f.copy] !== null) nearest[f.copy] = f;  // sorted far to near
    });
    Object.keys(nearest).forEach(function (copy) {
      if (nearest[copy]) nearest[copy].numbered = true;
    });
  }

  // The floor under a drawing, as the static step drawings have it: the footprint's outline and
  // the marker of its edge nearer the viewer, the front (largest z) or the back: an arrow out of
  // the edge's middle and the word beyond it. Seen from above it lies under the pieces; from
  // below it goes over them, unfilled. It stays where it is when the pieces are pulled off it.
  // reach is how far from the centre the word lies.
  function floorDrawing(floor, R, unit, centre, track) {
    function point(x, z) {
      var v = apply(R, [floor.at[0] + x - centre[0], floor.at[1] - centre[1],
                        floor.at[2] + z - centre[2]]);
      return [v[0] * unit, -v[1] * unit];
    }
    var path = floor.loops.map(function (loop) {
      var corners = [];
      for (var i = 0; i < loop.length; i += 2) corners.push(track(point(loop[i], loop[i + 1])));
      return "M" + corners.join("L") + "Z";
    }).join("");
    var front = R[2][2] >= 0, middle = floor.box[0] / 2, fromAbove = R[2][1] > 0;
    function marker(along, out) {
      return point(middle + along, front ? floor.box[2] + out : -out);
    }
    var arrow = [marker(0, ARROW_TO), marker(-ARROW_HALF, ARROW_FROM),
                 marker(ARROW_HALF, ARROW_FROM)].map(track).join(" ");
    var word = marker(0, EDGE_WORD_AT);
    track([word[0] - EDGE_WORD_HALF_WIDTH, word[1] - EDGE_WORD_HALF_HEIGHT]);
    track([word[0] + EDGE_WORD_HALF_WIDTH, word[1] + EDGE_WORD_HALF_HEIGHT]);
    return {
      svg: "<path class=\"floor\" d=\"" + path + "\" fill=\"" + (fromAbove ? "#ececec" : "none") +
           "\" stroke=\"#888\" stroke-width=\"1.2\" stroke-linejoin=\"round\"" +
           (fromAbove ? "" : " stroke-dasharray=\"4 3\"") + "/><polygon points=\"" + arrow +
           "\" fill=\"#555\"/><text class=\"edge\" x=\"" + word[0].toFixed(1) + "\" y=\"" +
           word[1].toFixed(1) + "\" font-size=\"" + EDGE_WORD_SIZE + "\" text-anchor=\"middle\" " +
           "dy=\"0.35em\" " +
           "fill=\"#333\" stroke=\"#fff\" stroke-width=\"3\" paint-order=\"stroke\">" +
           (front ? "front" : "back") + "</text>",
      reach: Math.hypot(word[0], word[1]) + EDGE_WORD_HALF_WIDTH
    };
  }

  function newSvg(label) {
    var svg = document.createElementNS("http://www.w3.org/2000/svg", "svg");
    svg.setAttribute("font-family", "sans-serif");
    svg.setAttribute("role", "img");
    svg.setAttribute("aria-label", label);
    return svg;
  }
  function viewName(c) {
    return "seen from " + (c[1] > 0 ? "above" : "below") + ", " + (c[2] > 0 ? "front" : "back") +
           " " + (c[0] > 0 ? "right" : "left");
  }
  function shownUpTo(a, steps) {
    var shown = [];
    for (var i = 0; i < M; i++) shown.push(false);
    for (var k = 0; k < steps; k++) shown[a.order[k]] = true;
    return shown;
  }

  // The layers standing as the steps put it together, from the bottom up, each seen from above:
  // one table each, as appendLayerTable in solution_page.cpp writes them.
  function layerTables(a) {
    var at = {}, html = "", up = FROM[a.stand][1], layers = a.box[1], rows = a.box[2];
    a.cells.forEach(function (c) { at[c.p.join(",")] = c.copy; });
    for (var y = 0; y < layers; y++) {
      var v = up[1] > 0 ? y : data.box[up[0]] - 1 - y, caption = data.slices[up[0]] + (v + 1);
      if (layers > 1 && y === 0) caption += ", bottom";
      if (layers > 1 && y === layers - 1) caption += ", top";
      html += "<table class=\"layer\"><caption>" + esc(caption) + "</caption>";
      for (var z = 0; z < rows; z++) {
        html += "<tr><th>" + (z === rows - 1 ? "front" : z === 0 ? "back" : "");
        for (var x = 0; x < a.box[0]; x++) {
          var copy = at[x + "," + y + "," + z];
          html += copy === undefined || copy >= M ? "<td class=e>" :
              "<td class=k" + copy + ">" + data.copies[copy][0];
        }
      }
      html += "</table>";
    }
    return html;
  }

  // The opened assembly in full: its layers and its steps.
  function drawDetail(a) {
    var detail = document.getElementById("detail");
    detail.innerHTML = "<h3>" + data.noun[0] + " " + a.n + " layer by layer, from the bottom up" +
        "</h3><p class=\"reading\">Each layer is seen from above, standing as in the steps: its " +
        "back row at the top, its front row at the bottom.</p><div class=\"layers\">" +
        layerTables(a) + "</div><h3>" + data.noun[0] + " " + a.n +
        " put together</h3>" + buildText(a) + " Every step is " + viewName(a.corner) + "; the " +
        "grey floor is the target's footprint, its edge nearest to you marked front or back.</p>" +
        "<div class=\"steps\"></div>";
    var steps = detail.querySelector(".steps");
    var R = cornerRotation(a.corner);
    for (var k = 0; k < a.used; k++) {
      var copy = data.copies[a.order[k]];
      var figure = document.createElement("figure"), svg = newSvg(viewName(a.corner));
      svg.setAttribute("class", "step");
      figure.appendChild(svg);
      drawCells(svg, stepAssembly(a, k + 1), shownUpTo(a, k + 1), a.order[k], R, 0, 36, true,
                null, stepPath(a, k + 1));
      var caption = document.createElement("figcaption");
      caption.textContent = (k + 1) + ". " + copy[1] + stepWay(a, k + 1);
      figure.appendChild(caption);
      steps.appendChild(figure);
    }
  }

  function drawTurntable() {
    var a = current, N = a.used, steps = Math.min(state.step, N);
    var highlight = steps > 0 && steps < N ? a.order[steps - 1] : -1;
    drawCells(document.getElementById("turntable"), stepAssembly(a, steps), shownUpTo(a, steps),
              highlight, rotation(state.yaw, state.pitch), state.explode, 40, false, state);
    showStepText(a, steps);
  }
  // What the view shows after the given steps, beside the step slider and as its value's text.
  function showStepText(a, steps) {
    var N = a.used;
    var text = steps === N ? "all " + N + " pieces in" : steps === 0 ? "nothing placed yet" :
        "step " + steps + " of " + N + ": " + data.copies[a.order[steps - 1]][1] +
        stepWay(a, steps);
    document.getElementById("step-text").textContent = text;
    document.getElementById("step").setAttribute("aria-valuetext", text);
  }

  // The view to turn starts from the corner that the assembly's steps are seen from.
  function turnToStepsCorner() {
    var angles = cornerAngles(current.corner);
    state.yaw = angles[0];
    state.pitch = angles[1];
  }

  function open(n) {
    n = Math.max(1, Math.min(data.count, Math.round(n) || 1));
    current = readAssembly(n);
    arrange(current);
    turnToStepsCorner();
    var step = document.getElementById("step");
    step.max = current.used;
    step.value = Math.min(state.step, current.used);
    document.getElementById("assembly-number").value = n;
    document.getElementById("stand-text").textContent = data.noun[0] + " " + n + ", " +
        data.stand[current.stand] + (current.lowerable ? "." : " (the pieces interlock).");
    drawTurntable();
    drawDetail(current);
  }

  // The address follows the open assembly: opening another one adds "#open-N" to the history,
  // and "#open-N" in the address opens N, at load, on back and forward and from a link.
  function addressed() {
    var wanted = /^#open-(\d+)$/.exec(location.hash);
    return wanted ? Number(wanted[1]) : null;
  }
  function openAndAddress(n) {
    var before = current ? current.n : null;
    open(n);
    var hash = "#open-" + current.n;
    if (current.n === before || location.hash === hash) return;
    try {
      history.pushState(null, "", hash);
    } catch (ignored) {
      location.hash = hash;  // where pushState is refused; the hashchange it fires finds it open
    }
  }
  function followAddress() {
    var n = addressed();
    if (n === null || n === current.n) return;
    open(n);
    nameOpenedInAddress();
  }
  // An address out of range opened the nearest assembly; the address then names that one.
  function nameOpenedInAddress() {
    var n = addressed();
    if (n === null || n === current.n) return;
    try {
      history.replaceState(null, "", "#open-" + current.n);
    } catch (ignored) {
      // the address stays as it was
    }
  }

  // One checkbox per copy, to hide or show it in the view to turn.
  function makeToggles() {
    var list = document.getElementById("toggle-list"), parts = [];
    data.copies.forEach(function (copy, i) {
      parts.push("<label class=\"toggle\" title=\"" + esc(copy[1]) + "\"><input " +
                 "type=\"checkbox\" checked data-copy=\"" + i + "\" aria-label=\"show " +
                 esc(copy[1]) + "\"><span class=\"swatch\" " +
                 "style=\"background:" + copy[2] + "\"></span>" + copy[0] + "</label>");
    });
    list.innerHTML = parts.join(" ");
  }

  function bindControls() {
    bindTurning();
    bindSteps();
    bindToggles();
    bindPrinting();
    bindPicking();
  }

  function setStep(s) {
    state.step = Math.max(0, Math.min(current.used, s));
    document.getElementById("step").value = state.step;
    drawTurntable();
  }

  // Dragging and the arrow keys turn the view; + and - step; the button turns it back.
  function bindTurning() {
    var table = document.getElementById("turntable"), drag = null, tilt = Math.PI / 2 - 0.05;
    function turn(dyaw, dpitch) {
      state.yaw += dyaw;
      state.pitch = Math.max(-tilt, Math.min(tilt, state.pitch + dpitch));
      drawTurntable();
    }
    table.addEventListener("pointerdown", function (e) {
      drag = {x: e.clientX, y: e.clientY};
      try {
        table.setPointerCapture(e.pointerId);
      } catch (ignored) {
        // a pointer the browser does not track (a synthetic one) is simply not captured
      }
      table.focus();
    });
    table.addEventListener("pointermove", function (e) {
      if (!drag) return;
      turn((e.clientX - drag.x) * 0.01, (e.clientY - drag.y) * 0.01);
      drag = {x: e.clientX, y: e.clientY};
    });
    ["pointerup", "pointercancel"].forEach(function (type) {
      table.addEventListener(type, function () { drag = null; });
    });
    table.addEventListener("keydown", function (e) {
      var keys = {ArrowLeft: [-0.2, 0], ArrowRight: [0.2, 0], ArrowUp: [0, -0.2],
                  ArrowDown: [0, 0.2]};
      if (keys[e.key]) {
        turn(keys[e.key][0], keys[e.key][1]);
        e.preventDefault();
      } else if (e.key === "+" || e.key === "-") {
        setStep(state.step + (e.key === "+" ? 1 : -1));
        e.preventDefault();
      }
    });
    document.getElementById("turn-reset").addEventListener("click", function () {
      turnToStepsCorner();
      drawTurntable();
    });
  }

  // The step slider and its buttons, and the slider that pulls the pieces apart.
  function bindSteps() {
    var step = document.getElementById("step"), explode = document.getElementById("explode");
    step.addEventListener("input", function () { setStep(Number(step.value)); });
    document.getElementById("step-back").addEventListener("click", function () {
      setStep(state.step - 1);
    });
    document.getElementById("step-on").addEventListener("click", function () {
      setStep(state.step + 1);
    });
    explode.addEventListener("input", function () {
      state.explode = Number(explode.value) / 100;
      explode.setAttribute("aria-valuetext", explode.value === "0" ? "together" :
                           explode.value + " percent apart");
      drawTurntable();
    });
    explode.setAttribute("aria-valuetext", "together");
  }

  // The copies' checkboxes, the button that shows them all, and seeing through.
  function bindToggles() {
    var list = document.getElementById("toggle-list");
    var through = document.getElementById("see-through");
    list.addEventListener("change", function (e) {
      state.hidden[e.target.getAttribute("data-copy")] = !e.target.checked;
      drawTurntable();
    });
    document.getElementById("show-all").addEventListener("click", function () {
      state.hidden = {};
      list.querySelectorAll("input").forEach(function (box) { box.checked = true; });
      drawTurntable();
    });
    through.addEventListener("change", function () {
      state.through = through.checked;
      drawTurntable();
    });
  }

  // Printing prints the opened assembly, or with "all" every one the page draws without the
  // script (the print style sheet chooses by the class).
  function bindPrinting() {
    var root = document.documentElement;
    document.getElementById("print-one").addEventListener("click", function () {
      root.classList.remove("print-all");
      window.print();
    });
    document.getElementById("print-all").addEventListener("click", function () {
      root.classList.add("print-all");
      window.print();
    });
    window.addEventListener("afterprint", function () { root.classList.remove("print-all"); });
  }

  // The assembly's number, the buttons to the previous and the next, and the address.
  function bindPicking() {
    var number = document.getElementById("assembly-number");
    number.addEventListener("change", function () { openAndAddress(Number(number.value)); });
    document.getElementById("previous").addEventListener("click", function () {
      openAndAddress(current.n - 1);
    });
    document.getElementById("next").addEventListener("click", function () {
      openAndAddress(current.n + 1);
    });
    window.addEventListener("hashchange", followAddress);
    window.addEventListener("popstate", followAddress);
  }

  function main() {
    data = JSON.parse(document.getElementById("puzzle-data").textContent);
    records = document.getElementById("assemblies").textContent;
    M = data.copies.length;
    T = data.target.length / 3;
    W = M > 64 ? 2 : 1;
    recordLength = (2 + M + T) * W;
    if (records.length !== recordLength * data.count) {
      throw new Error("the assembly records are damaged");
    }
    var viewer = document.getElementById("viewer");
    if (viewer && data.count > 0) {
      viewer.hidden = false;
      state = {step: M, explode: 0, yaw: 0, pitch: 0, hidden: {}, through: false};
      makeToggles();
      bindControls();
      open(addressed() || 1);
      nameOpenedInAddress();
    }
    document.body.setAttribute("data-ready", "1");
  }

)js";

// This text must come after kScriptBody and before the call of main. The functions it changes are
// plain variables of the shared function, so an assignment here reaches every caller in the body
// as well. Each replacement first keeps the former function, as an argument or in a variable such
// as openBuild, and calls it for the ordinary case. They have to stay assignments: a function
// declared here under the name open would take the place of the body's own before any line runs,
// and openBuild would then be the replacement calling itself.
const char kApartScript[] =
    R"js(  // The disassembly player: it replaces the viewer's hooks (arrange, stepAssembly, stepWay,
  // stepPath, buildText) and wraps its bindControls, open and drawTurntable. Its step k shows
  // every copy where the first k moves put it, those of move k outlined; the build view comes
  // back when a build control is used. An assembly that comes apart by moves is built as its
  // disassembly backwards (fromApart): step k places copy order[k - 1] where the disassembly left
  // it and undoes the moves apart.steps[k - 1], one after another, as solution_page.cpp draws
  // them.
  var FILE_AXIS = {x: 0, z: 1, y: 2}, AXIS_NAME = "xzy", apart = null;

  function copies(place) { return place.map(function (v) { return v.slice(); }); }

  // data.apart[n - 1]: "LEVEL MOVE ...", each MOVE the copies (indices, with commas), the sign,
  // the file's axis and the steps or "o" for out; "-" when it does not come apart; "?WHY" when
  // that was not decided. Places are offsets in the drawings' axes after each move.
  function readApart(text) {
    var p = {note: "", moves: [], places: [], step: 0, steps: null}, place = [];
    if (text === "-") p.note = "Does not come apart.";
    if (text.charAt(0) === "?") p.note = "Not decided: " + text.slice(1) + ".";
    if (p.note) return p;
    var words = text.split(" ");
    p.level = words[0];
    for (var i = 0; i < M; i++) place.push([0, 0, 0]);
    p.places.push(copies(place));
    words.slice(1).forEach(function (word) {
      var m = /^([0-9,]+)([+-])([xyz])([0-9]+|o)$/.exec(word);
      if (!m) throw new Error("the disassembly records are damaged");
      var move = {copies: m[1].split(",").map(Number), sign: m[2] === "+" ? 1 : -1,
                  axis: FILE_AXIS[m[3]], steps: m[4]};
      // Out: far enough along the axis to be clear of the rest, the box's extent and one more.
      move.by = move.sign * (m[4] === "o" ? data.box[move.axis] + 1 : Number(m[4]));
      move.copies.forEach(function (c) {
        if (!(c < M)) throw new Error("the disassembly records are damaged");
        place[c][move.axis] += move.by;
      });
      p.moves.push(move);
      p.places.push(copies(place));
    });
    return p;
  }

  // The moves each step of the build undoes (as assembly_order.cpp builds them): the moves run in
  // separations, each ending with its removing move, and a separation's moves are undone, the
  // last first, once the last placed of the copies it removes is in. Separations undone at one
  // step nest, the inner later in the moves, so a step undoes its moves from the last.
  function stepsOf(p, a) {
    var at = {}, steps = [], run = [];
    a.order.slice(0, a.used).forEach(function (c, k) { at[c] = k; steps.push([]); });
    p.moves.forEach(function (move, m) {
      run.push(m);
      if (move.steps !== "o") return;
      var last = Math.max.apply(null, move.copies.map(function (c) { return at[c]; }));
      if (!(last >= 0)) throw new Error("the disassembly records are damaged");
      steps[last] = steps[last].concat(run);
      run = [];
    });
    if (run.length) throw new Error("the disassembly records are damaged");
    return steps.map(function (step) { return step.sort(function (x, y) { return y - x; }); });
  }

  // The copies by their names, which say "piece" or "copy" themselves.
  function names(list) {
    return list.map(function (c) { return data.copies[c][1]; }).join(", ");
  }
  function moveText(move) {
    return names(move.copies) + " " + (move.sign > 0 ? "+" : "-") + AXIS_NAME[move.axis] + " " +
           (move.steps === "o" ? "out" : move.steps);
  }

  // An offset in the drawings' axes, turned as the opened assembly stands.
  function standing(d) { return FROM[current.stand].map(function (f) { return f[1] * d[f[0]]; }); }
  function unitOf(move) {
    var d = [0, 0, 0];
    d[move.axis] = move.sign;
    return d;
  }
  // The [axis, sign] of the standing puzzle that the move goes along.
  function standingDirection(move) {
    var out = standing(unitOf(move)), axis = out[0] ? 0 : out[1] ? 1 : 2;
    return [axis, out[axis]];
  }

  // The opened assembly standing, each copy moved by its offset at the given places, in the
  // frame [low, high] of offsets, so that it stays put from step to step.
  function movedAssembly(places, low, high) {
    var a = current;
    return {box: a.box.map(function (v, k) { return v - low[k] + high[k]; }), pulls: a.pulls,
            floor: {loops: a.floor.loops, box: a.box, at: low.map(function (v) { return -v; })},
            cells: a.cells.map(function (c) {
              if (c.copy >= M) return c;
              var s = standing(places[c.copy]);
              return {copy: c.copy, p: c.p.map(function (v, k) { return v + s[k] - low[k]; })};
            })};
  }
  // Widens the frame [low, high] of offsets to hold each listed copy at its place.
  function widenFrame(low, high, place, list) {
    list.forEach(function (copy) {
      var s = standing(place[copy]);
      for (var k = 0; k < 3; k++) {
        low[k] = Math.min(low[k], s[k]);
        high[k] = Math.max(high[k], s[k]);
      }
    });
  }

  // The build of a disassembly: the places after each step (build.places[k] after k steps), the
  // places before and after each move of step k (build.ways[k - 1]) and the frame of the steps;
  // and the way each piece comes out when pulled apart, that of the last removal that moves it.
  arrange = (function (arrangeLowered) {
    return function (a) {
      apart = readApart(data.apart[a.n - 1]);
      if (a.fromApart) {
        apart.steps = stepsOf(apart, a);
        var place = copies(apart.places[apart.places.length - 1]), low = [0, 0, 0];
        var high = [0, 0, 0], build = {places: [copies(place)], ways: [], low: low, high: high};
        apart.steps.forEach(function (undone, k) {
          var way = [copies(place)];
          undone.forEach(function (m) {
            var move = apart.moves[m];
            move.copies.forEach(function (c) { place[c][move.axis] -= move.by; });
            way.push(copies(place));
          });
          build.places.push(copies(place));
          build.ways.push(way);
          widenFrame(low, high, place, a.order.slice(0, k + 1));
        });
        apart.build = build;
        a.dirs = {};
        apart.moves.forEach(function (move) {
          if (move.steps !== "o") return;
          var out = standingDirection(move);
          move.copies.forEach(function (c) { a.dirs[c] = out; });
        });
        a.order.slice(0, a.used).forEach(function (c) { if (!a.dirs[c]) a.dirs[c] = null; });
      }
      arrangeLowered(a);
    };
  })(arrange);

  // True when the assembly is the opened one, built as its disassembly backwards.
  function built(a) { return a === current && apart && apart.build; }
  stepAssembly = (function (stepLowered) {
    return function (a, k) {
      if (!built(a)) return stepLowered(a, k);
      return movedAssembly(apart.build.places[k], apart.build.low, apart.build.high);
    };
  })(stepAssembly);

  // True when step k only lowers its copy straight in from above.
  function loweredIn(a, k) {
    var undone = apart.steps[k - 1], move = apart.moves[undone[0]];
    return undone.length === 1 && move.steps === "o" && move.copies.length === 1 &&
           move.copies[0] === a.order[k - 1] && standing(unitOf(move))[1] === 1;
  }
  // True when step k of the build brings its copy in with moves of its own, not simply lowered.
  function comesInItsOwnWay(a, k) {
    return built(a) && k >= 1 && apart.steps[k - 1].length > 0 && !loweredIn(a, k);
  }
  stepWay = (function (stepWayLowered) {
    return function (a, k) {
      if (!comesInItsOwnWay(a, k)) return stepWayLowered(a, k);
      var copy = a.order[k - 1];
      return ":" + apart.steps[k - 1].map(function (m, i) {
        var move = apart.moves[m], way = (move.sign > 0 ? "-" : "+") + AXIS_NAME[move.axis];
        var alone = move.copies.length === 1 && move.copies[0] === copy;
        return (i ? ", then " : " ") + (alone ? "" : names(move.copies) + " ") +
               (move.steps === "o" ? "in along " + way : way + " " + move.steps);
      }).join("");
    };
  })(stepWay);

  // The new copy's centre before and after each move of it in step k, the first at most a cube
  // and a half beyond the copy along the line it comes in on.
  stepPath = (function (stepPathLowered) {
    return function (a, k) {
      if (!comesInItsOwnWay(a, k)) return stepPathLowered(a, k);
      var copy = a.order[k - 1], sum = [0, 0, 0], n = 0, points = [];
      var low = [Infinity, Infinity, Infinity], high = [-Infinity, -Infinity, -Infinity];
      a.cells.forEach(function (c) {
        if (c.copy !== copy) return;
        for (var j = 0; j < 3; j++) {
          sum[j] += c.p[j] + 0.5;
          low[j] = Math.min(low[j], c.p[j]);
          high[j] = Math.max(high[j], c.p[j] + 1);
        }
        n++;
      });
      function at(place) {
        var s = standing(place[copy]);
        return sum.map(function (v, j) { return v / n + s[j] - apart.build.low[j]; });
      }
      var ways = apart.build.ways[k - 1];
      apart.steps[k - 1].forEach(function (m, i) {
        var move = apart.moves[m];
        if (move.copies.indexOf(copy) < 0) return;
        var end = at(ways[i + 1]);
        if (!points.length) {
          var out = standingDirection(move), axis = out[0];
          var lead = Math.min(Math.abs(move.by), (high[axis] - low[axis]) / 2 + 1.5);
          points.push(end.map(function (v, j) { return j === axis ? v + lead * out[1] : v; }));
        }
        points.push(end);
      });
      return points;
    };
  })(stepPath);

  buildText = (function (buildTextLowered) {
    return function (a) {
      if (!built(a)) return buildTextLowered(a);
      return "<p>With the puzzle " + esc(data.stand[a.stand]) + ", place the pieces in this " +
          "order, the disassembly above played backwards. A piece that is not simply lowered " +
          "straight down into its place is shown the way it goes in, with the moves of the " +
          "pieces already there that follow (x the columns, y the rows, z the layers of the " +
          "file). The new piece has the heavy outline and the arrow.";
    };
  })(buildText);

  // The opened assembly taken apart as far as the given places, the copies of the given move
  // outlined; the frame holds every place of the whole disassembly.
  function drawApart(places, outlined) {
    var a = current, low = [0, 0, 0], high = [0, 0, 0], all = [];
    for (var c = 0; c < M; c++) all.push(c);
    apart.places.forEach(function (place) { widenFrame(low, high, place, all); });
    var look = {hidden: state.hidden, through: state.through, moving: {}};
    if (outlined >= 0) {
      apart.moves[outlined].copies.forEach(function (c) { look.moving[c] = true; });
    }
    drawCells(document.getElementById("turntable"), movedAssembly(places, low, high),
              shownUpTo(a, a.used), -1, rotation(state.yaw, state.pitch), state.explode, 40, false,
              look);
  }

  function showApartStep() {
    var n = apart.moves.length, k = apart.step;
    document.getElementById("apart-step").value = k;
    var text = n === 0 ? "" : k === 0 ?
        "put together" : "move " + k + " of " + n + ": " + moveText(apart.moves[k - 1]);
    document.getElementById("apart-text").textContent = text;
    document.getElementById("apart-step").setAttribute("aria-valuetext", text || "no move");
  }

  // Plays the places one after another over a moment each, drawing each with draw(places); a
  // later drawing of the view stops it. Frames held back (a page out of sight) still end on the
  // last places.
  var sliding = 0;
  function play(states, draw) {
    var id = ++sliding, started = null, span = 350 * (states.length - 1);
    if (states.length < 2) return;
    function drawAt(t) {
      var i = Math.min(Math.floor(t), states.length - 2), f = t - i;
      draw(states[i].map(function (d, c) {
        return d.map(function (v, k) { return v + f * (states[i + 1][c][k] - v); });
      }));
    }
    requestAnimationFrame(function frame(time) {
      if (id !== sliding || !apart) return;
      if (started === null) started = time;
      var t = Math.min(span, time - started);
      drawAt(t / 350);
      if (t < span) {
        requestAnimationFrame(frame);
      } else {
        sliding++;
      }
    });
    setTimeout(function () {
      if (id !== sliding || !apart) return;
      sliding++;
      drawAt(states.length - 1);
    }, span + 100);
  }

  // Steps to move k, sliding the pieces there when animated.
  function setApartStep(k, animated) {
    k = Math.max(0, Math.min(apart.moves.length, k));
    var before = apart.places[apart.step], after = apart.places[k];
    var played = k > apart.step ? k - 1 : apart.step - 1;
    apart.step = k;
    showApartStep();
    if (k > 0 && state.step < current.used) {  // the pieces taken apart are all of them
      state.step = current.used;
      document.getElementById("step").value = state.step;
      showStepText(current, state.step);
    }
    if (animated && k > 0 && window.requestAnimationFrame) {
      shownStep = -1;
      play([before, after], function (places) { drawApart(places, played); });
    } else {
      drawTurntable();
    }
  }

  // Step k of the build played: the new copy coming in from where the disassembly left it.
  function playBuildStep(k) {
    var a = current, build = apart.build, highlight = k < a.used ? a.order[k - 1] : -1;
    play(build.ways[k - 1], function (places) {
      drawCells(document.getElementById("turntable"), movedAssembly(places, build.low, build.high),
                shownUpTo(a, k), highlight, rotation(state.yaw, state.pitch), state.explode, 40,
                false, state);
    });
  }

  var drawBuildTurntable = drawTurntable, shownStep = 0, stepBefore = 0;
  drawTurntable = function () {
    sliding++;
    if (apart && apart.step > 0) {
      drawApart(apart.places[apart.step], apart.step - 1);
    } else {
      drawBuildTurntable();
    }
    stepBefore = shownStep;
    shownStep = apart && apart.step > 0 ? -1 : Math.min(state.step, current.used);
  };

  var openBuild = open;
  open = function (n) {
    apart = null;
    shownStep = stepBefore = 0;
    openBuild(n);
    var moves = apart.moves.length, slider = document.getElementById("apart-step");
    slider.max = moves;
    slider.disabled = moves === 0;
    document.getElementById("apart-back").disabled = moves === 0;
    document.getElementById("apart-on").disabled = moves === 0;
    document.getElementById("apart-level").textContent = apart.note || "Level " + apart.level +
        ": " + moves + (moves === 1 ? " move takes" : " moves take") + " it apart; played " +
        "backwards, they are the order in which it really goes together.";
    showApartStep();
  };

  var bindBuildControls = bindControls;
  bindControls = function () {
    bindBuildControls();
    var slider = document.getElementById("apart-step");
    slider.addEventListener("input", function () { setApartStep(Number(slider.value), false); });
    document.getElementById("apart-back").addEventListener("click", function () {
      setApartStep(apart.step - 1, true);
    });
    document.getElementById("apart-on").addEventListener("click", function () {
      setApartStep(apart.step + 1, true);
    });
    // A build control brings the build view back.
    function buildAgain() {
      if (!apart || apart.step === 0) return;
      apart.step = 0;
      showApartStep();
      drawTurntable();
    }
    document.getElementById("step").addEventListener("input", buildAgain);
    document.getElementById("step-back").addEventListener("click", buildAgain);
    document.getElementById("step-on").addEventListener("click", function () {
      buildAgain();
      if (apart && apart.build && shownStep === stepBefore + 1) playBuildStep(shownStep);
    });
  };

)js";

// This ends the function that kScriptBody opened, so it must be the last part. main runs inside
// the try because damaged data makes it throw during loading; the class scripted goes first, so
// the static drawings are visible again even if report itself failed. Errors in later clicks and
// key presses do not pass through here but reach the window's error listener. The test of
// e.message lets a thrown value that is no Error object be shown as text.
const char kScriptStart[] = R"js(  try {
    main();
  } catch (e) {
    document.documentElement.classList.remove("scripted");  // the drawings without the script
    report(e && e.message ? e.message : String(e));
  }
})();
)js";

namespace {

// The script as the page carries it: without the indentation and the comment lines, which only
// its source needs.
std::string compacted(const std::string& source) {
  // The result is built apart from the source, whose positions must stay valid while the loop
  // walks through it. For example, the four lines "  a;", an empty one, "  // b" and "c" come out
  // as "a;" and "c", each ending in a newline.
  std::string script;
  // This is the index of the first character of the current line at the top of each round.
  size_t start = 0;
  // A source that ends in a newline leaves start equal to its size, so no empty last line is
  // handled, and an empty source gives an empty script.
  while (start < source.size()) {
    // end is the index of the line's newline, so the characters from start up to but not including
    // end are the line.
    size_t end = source.find('\n', start);
    // A last line without a newline needs this bound. With npos left in end, end + 1 would wrap
    // round to 0 and the loop would begin again at the top without end.
    if (end == std::string::npos) end = source.size();
    // The search does not stop at the line by its own rule, but a newline is not a space, so on an
    // empty line or one of spaces only it returns end itself. On trailing spaces at the very end
    // of the source it returns npos. Only spaces count as indentation; a tab would be kept as
    // text.
    const size_t text = source.find_first_not_of(' ', start);
    // text < end drops the blank lines and has to be tested first, because compare throws when it
    // is given npos as its position. A line counts as a comment only when its first two characters
    // after the indentation are slashes, so a comment behind code stays in the page. The test
    // knows nothing of JavaScript: a continued string or template whose next line began with two
    // slashes would lose that line, so the script strings must not contain one.
    if (text < end && source.compare(text, 2, "//") != 0) {
      // Only the front of the line is cut; whatever follows the first character that is not a
      // space is copied unchanged, spaces inside strings included.
      script.append(source, text, end - text);
      // The line breaks have to stay. A comment behind code, such as the one after GAP, ends only
      // at the newline and would otherwise swallow the next statement, and JavaScript may also end
      // a statement at a line break.
      script += '\n';
    }
    // This steps over the newline. After a last line without one it gives the size plus one, which
    // ends the loop just as well.
    start = end + 1;
  }
  return script;
}

}  // namespace

// With disassembled set, the script expects more of the page: a text for each assembly in
// data.apart, and the elements whose ids begin with apart-, which its open and bindControls look
// up without testing for null. Without it the hooks of kScriptBody stay as they are: each step
// shows the pieces in their final cells, and pulling apart lifts them straight up.
std::string pageScript(bool disassembled) {
  // The order of the three parts is fixed: the body opens the function and declares the hooks, the
  // player replaces them, and the start calls main and closes the function. The first part is
  // turned into a std::string because two character arrays cannot be added with +. Compacting the
  // joined text works because each part ends in a newline, so no line runs across a seam and a
  // comment at the head of the player is still recognised as one.
  return compacted(std::string(kScriptBody) + (disassembled ? kApartScript : "") + kScriptStart);
}

}  // namespace korvandel::pictures
