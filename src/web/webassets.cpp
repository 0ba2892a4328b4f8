/*
 * Supplies the two files the server publishes under "/pw/": the page script and the style sheet,
 * both returned as literal bytes. The script reads the pw-token and pw-seq meta tags and the
 * data-tag, data-on, data-v, data-g, data-nav and data-row attributes that the renderer writes,
 * and posts them to /event. It then replaces the page with the HTML that comes back. The style
 * sheet gives the classes those elements carry their absolute layout, and supplies the busy cursor
 * that the script switches on.
 */
#include "web/webrender.h"

namespace pw::web {

// Posts one event at a time with the values of every input of the page, shows
// the busy cursor meanwhile, and puts the answer in place of the page.
QByteArray BuiltInScript()
{
    // A post that starts while another is running is dropped rather than queued. After each
    // answer, the new token and seq are copied from the returned document's meta tags into the
    // live ones, so the next post carries them. A 403 reloads the page, and network errors are
    // silently ignored, while `finally` always clears the busy state. Clicks are checked in this
    // order: the messages' dismiss button, navigator buttons (sent with their button index), grid
    // rows (sent with their row index), then elements marked data-on="click". Enter in a login
    // field posts a click for the tag "ok".
    return QByteArrayLiteral(R"JS('use strict';
(function () {
  let busy = false;
  function meta(name) {
    const m = document.querySelector('meta[name="' + name + '"]');
    return m ? m.getAttribute('content') : '';
  }
  function values(body) {
    document.querySelectorAll('#pw-page [data-v]').forEach(function (el) {
      const key = 'v.' + el.getAttribute('data-v');
      if (el.type === 'checkbox' || (el.type === 'radio' && !el.hasAttribute('data-g'))) {
        body.append(key, el.checked ? '1' : '0');
      } else if (el.type === 'radio') {
        if (el.checked) body.append(key, el.value);
      } else if (el.tagName === 'SELECT') {
        const chosen = [];
        for (const o of el.options) if (o.selected) chosen.push(o.value);
        body.append(key, chosen.length ? chosen.join(',') : '-1');
      } else {
        body.append(key, el.value);
      }
    });
  }
  function apply(html) {
    const doc = new DOMParser().parseFromString(html, 'text/html');
    ['pw-token', 'pw-seq'].forEach(function (name) {
      const from = doc.querySelector('meta[name="' + name + '"]');
      const to = document.querySelector('meta[name="' + name + '"]');
      if (from && to) to.setAttribute('content', from.getAttribute('content'));
    });
    document.title = doc.title;
    document.body.replaceWith(document.adoptNode(doc.body));
  }
  function post(tag, kind, arg) {
    if (busy) return;
    busy = true;
    document.documentElement.classList.add('pw-busy');
    const body = new URLSearchParams();
    body.append('token', meta('pw-token'));
    body.append('seq', meta('pw-seq'));
    body.append('tag', tag);
    body.append('event', kind);
    if (arg !== undefined) body.append('arg', arg);
    values(body);
    fetch('/event', {method: 'POST', body: body, credentials: 'same-origin',
                     headers: {'Content-Type': 'application/x-www-form-urlencoded'}})
      .then(function (r) {
        // A page from an ended or replaced session: start over with a fresh one.
        if (r.status === 403) { location.reload(); return null; }
        return r.text();
      })
      .then(function (html) { if (html) apply(html); })
      .catch(function () {})
      .finally(function () {
        busy = false;
        document.documentElement.classList.remove('pw-busy');
      });
  }
  document.addEventListener('click', function (e) {
    if (e.target.id === 'pw-dismiss') {
      const box = document.getElementById('pw-messages');
      if (box) box.remove();
      return;
    }
    const nav = e.target.closest('[data-nav]');
    const owner = e.target.closest('[data-tag]');
    if (!owner || owner.hasAttribute('disabled') || owner.getAttribute('aria-disabled')) return;
    if (nav) { post(owner.getAttribute('data-tag'), 'click', nav.getAttribute('data-nav')); return; }
    const row = e.target.closest('[data-row]');
    if (row && owner.classList.contains('pw-grid')) {
      post(owner.getAttribute('data-tag'), 'click', row.getAttribute('data-row'));
      return;
    }
    if (owner.getAttribute('data-on') !== 'click') return;
    // A label's click reaches its box as a second click: take the box's only.
    if (owner.tagName === 'LABEL' && e.target.tagName !== 'INPUT') return;
    post(owner.getAttribute('data-tag'), 'click');
  });
  document.addEventListener('change', function (e) {
    const owner = e.target.closest('[data-on="change"]');
    if (owner) post(owner.getAttribute('data-tag'), 'change');
  });
  document.addEventListener('keydown', function (e) {
    if (e.key === 'Enter' && e.target.tagName === 'INPUT' && e.target.closest('#pw-login')) {
      e.preventDefault();
      post('ok', 'click');
    }
  });
})();
)JS");
}

// `pw-busy` is the class the script puts on the root element while a post runs; `!important` makes
// the progress cursor beat any per-object cursor. `.pw-o` lets each object's inline left, top,
// width and height place it inside the relatively positioned `#pw-page`. Grid rows use the
// `--pw-hover` variable when the grid sets one and inherit otherwise. The messages box is fixed
// and centred above the page.
QByteArray BuiltInStyle()
{
    return QByteArrayLiteral(R"CSS(html.pw-busy, html.pw-busy * { cursor: progress !important; }
body { margin: 0; font-family: Tahoma, sans-serif; font-size: 8pt; }
#pw-page { position: relative; min-height: 100vh; }
.pw-o { position: absolute; box-sizing: border-box; margin: 0; overflow: hidden; }
.pw-label { white-space: pre-wrap; }
.pw-memo { resize: none; }
.pw-bevel { border: 1px solid #a0a0a0; box-shadow: inset 1px 1px 0 #fff; background: transparent !important; }
.pw-check, .pw-radio { display: flex; align-items: center; gap: 2px; }
.pw-radios { border: 1px solid #a0a0a0; }
.pw-grid { overflow: auto; }
.pw-grid table { border-collapse: collapse; width: 100%; }
.pw-grid td, .pw-grid th { border: 1px solid #c0c0c0; padding: 1px 4px; text-align: left; }
.pw-grid table.pw-nolines td, .pw-grid table.pw-nolines th { border: none; }
.pw-grid tbody tr:hover { background: var(--pw-hover, inherit); }
.pw-nav { display: flex; }
.pw-nav button { flex: 1 1 0; min-width: 0; padding: 0; white-space: nowrap; }
#pw-messages { position: fixed; z-index: 10; top: 8px; left: 50%; transform: translateX(-50%);
  background: #fff; border: 1px solid #808080; padding: 8px 16px; box-shadow: 2px 2px 6px #0004; }
#pw-login { position: absolute; left: 16px; top: 16px; display: grid; gap: 6px;
  grid-template-columns: auto 12em; align-items: center; }
#pw-login h1 { grid-column: 1 / 3; font-size: 10pt; margin: 0; }
.pw-end { padding: 16px; }
)CSS");
}

} // namespace pw::web
