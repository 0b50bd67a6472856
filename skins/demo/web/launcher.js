// The launcher page: picking a server navigates to an address carrying the client's marker
// (gameheader in config/cg.txt); the client takes the rest of the address as the game.
'use strict';

const MARKER = 'vorrel-play:';
const GAME_PAGE = 'pkg:///web/game.html';

const servers = [
  { id: 1, name: '1 区 · 启航', motto: '一切开始的地方，老船长们的聚集地。', status: 'smooth', badge: null },
  { id: 2, name: '2 区 · 银河', motto: '最热闹的航道。', status: 'full', badge: 'hot' },
  { id: 3, name: '3 区 · 极光', motto: '极光之下，新航季已经开启，首周登录双倍星尘。', status: 'smooth', badge: 'rec' },
  { id: 4, name: '4 区 · 彗星', motto: '今日 10:00 全新开服。', status: 'smooth', badge: 'new' },
  { id: 5, name: '5 区 · 深空', motto: '深空探索者的家园。', status: 'busy', badge: null },
  { id: 6, name: '6 区 · 星云', motto: '停机维护中，预计 14:00 开放。', status: 'down', badge: 'maint' },
];

const statusText = { smooth: '流畅', busy: '繁忙', full: '爆满', down: '维护中' };
const badgeText = { new: '新服', hot: '火爆', rec: '推荐', maint: '维护' };

function play(server) {
  if (server.status === 'down') return;
  location.href = MARKER + GAME_PAGE + '?server=' + server.id;
}

function element(tag, className, text) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined) e.textContent = text;
  return e;
}

function buildList() {
  const list = document.getElementById('servers');
  for (const server of servers) {
    const card = element('div', 'server' + (server.status === 'down' ? ' closed' : ''));
    card.append(element('div', 'num', String(server.id)));
    const text = element('div', 'text');
    text.append(element('div', 'title', server.name));
    const sub = element('div', 'sub');
    sub.append(element('i', 'dot ' + server.status), statusText[server.status]);
    text.append(sub);
    card.append(text);
    if (server.badge) card.append(element('span', 'badge ' + server.badge, badgeText[server.badge]));
    card.title = server.status === 'down' ? server.motto : '进入 ' + server.name;
    card.addEventListener('click', () => play(server));
    list.append(card);
  }
}

function buildFeatured() {
  const server = servers.find((s) => s.badge === 'rec') || servers[0];
  document.getElementById('featured-name').textContent = server.name;
  document.getElementById('featured-motto').textContent = server.motto;
  document.getElementById('featured-dot').className = 'dot ' + server.status;
  document.getElementById('featured-status').textContent = statusText[server.status] + ' · 在线 12,480';
  document.getElementById('featured-play').addEventListener('click', () => play(server));
}

buildList();
buildFeatured();
