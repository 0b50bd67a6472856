// Star Harbor, the demo game: catch falling stars with the ship that follows the mouse, dodge
// the meteors, left click for a shock wave. The HUD talks to the client through
// window.external.JsCallClient; the client calls ClientCallJs on right-button events.
'use strict';

const canvas = document.getElementById('sky');
const ctx = canvas.getContext('2d');
const serverId = new URLSearchParams(location.search).get('server') || '1';

// ---- The bridge to the client ------------------------------------------------------------

const logBox = document.getElementById('log');
function log(text, kind) {
  const entry = document.createElement('div');
  entry.className = 'entry' + (kind ? ' ' + kind : '');
  const time = document.createElement('span');
  time.className = 'time';
  time.textContent = new Date().toTimeString().slice(0, 8);
  entry.append(time, text);
  logBox.append(entry);
  while (logBox.querySelectorAll('.entry').length > 6) logBox.querySelector('.entry').remove();
}

// In a plain browser there is no client behind window.external: say so instead of failing.
function callClient(...args) {
  try {
    window.external.JsCallClient(...args);
    return true;
  } catch (e) {
    log('不在 Vorrel 客户端中运行', 'warn');
    return false;
  }
}

// Called by the client: code 2 right button pressed, 3 released, detail "x,y" on the screen.
window.ClientCallJs = function (code, detail) {
  const names = { 2: '右键按下', 3: '右键松开' };
  log((names[code] || '事件 ' + code) + ' @ ' + detail, 'client');
  if (String(code) === '2') shockWave();
};

document.getElementById('set-title').addEventListener('click', () => {
  const text = document.getElementById('title-text').value.trim() || '正在拾星';
  if (callClient('6', text, '')) log('标题 → ' + text);
});
document.getElementById('pay').addEventListener('click', () => {
  const url = 'https://pay.vorrel.example/checkout?server=' + serverId + ';coins=100';
  if (callClient('4', url, '')) log('充值按钮 → 100 金币');
});
document.getElementById('quit').addEventListener('click', () => callClient('1'));
for (const input of document.querySelectorAll('input')) {
  input.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') document.getElementById('set-title').click();
  });
}

// ---- The game ----------------------------------------------------------------------------

let width = 0, height = 0;
function resize() {
  const ratio = window.devicePixelRatio || 1;
  width = window.innerWidth;
  height = window.innerHeight;
  canvas.width = Math.round(width * ratio);
  canvas.height = Math.round(height * ratio);
  ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
}
window.addEventListener('resize', resize);
resize();

const backdrop = Array.from({ length: 220 }, () => ({
  x: Math.random(), y: Math.random(), z: 0.2 + Math.random() * 0.8, phase: Math.random() * Math.PI * 2,
}));
const ship = { x: 0.5, y: 0.85, tx: 0.5, ty: 0.85 };
let stars = [], meteors = [], sparks = [], waves = [];
// Pages of some schemes get no storage: the record then lasts for the session only.
function loadBest() {
  try { return Number(localStorage.getItem('vorrel-best') || 0); } catch (e) { return 0; }
}
function saveBest(value) {
  try { localStorage.setItem('vorrel-best', String(value)); } catch (e) { /* kept in memory */ }
}
let score = 0, lives = 3, best = loadBest();
let running = false, spawnClock = 0, waveReady = 0, last = performance.now();

document.getElementById('server').textContent = '星港 ' + serverId + ' 区';
function updateHud() {
  document.getElementById('score').textContent = score;
  document.getElementById('lives').textContent = '♥'.repeat(Math.max(lives, 0)) + '♡'.repeat(Math.max(3 - lives, 0));
  document.getElementById('best').textContent = best;
}
updateHud();

function start() {
  stars = []; meteors = []; sparks = []; waves = [];
  score = 0; lives = 3; running = true; spawnClock = 0;
  document.getElementById('banner').classList.add('hidden');
  updateHud();
}

function gameOver() {
  running = false;
  if (score > best) {
    best = score;
    saveBest(best);
  }
  updateHud();
  const banner = document.getElementById('banner');
  banner.querySelector('h1').textContent = '航程结束';
  banner.querySelector('p').innerHTML = '本次收集星尘 <b>' + score + '</b>，最高纪录 <b>' + best + '</b>';
  banner.classList.remove('hidden');
}

function burst(x, y, colour, count) {
  for (let i = 0; i < count; i++) {
    const a = Math.random() * Math.PI * 2, v = 60 + Math.random() * 180;
    sparks.push({ x, y, vx: Math.cos(a) * v, vy: Math.sin(a) * v, life: 0.5 + Math.random() * 0.5, colour });
  }
}

function shockWave() {
  if (!running || waveReady > 0) return;
  waveReady = 1.2;
  waves.push({ x: ship.x * width, y: ship.y * height, r: 0 });
}

canvas.addEventListener('mousemove', (e) => {
  ship.tx = e.clientX / width;
  ship.ty = Math.min(Math.max(e.clientY / height, 0.35), 0.95);
});
canvas.addEventListener('mousedown', (e) => {
  if (e.button !== 0) return;
  if (!running) start(); else shockWave();
});

function spawn(dt) {
  spawnClock -= dt;
  if (spawnClock > 0) return;
  const pace = Math.min(score / 400, 1);
  spawnClock = 0.55 - pace * 0.3;
  const x = 30 + Math.random() * (width - 60);
  if (Math.random() < 0.28 + pace * 0.2) {
    meteors.push({ x, y: -30, r: 12 + Math.random() * 14, vy: 110 + Math.random() * 90 + pace * 120,
                   vx: (Math.random() - 0.5) * 60, spin: Math.random() * 6, angle: 0 });
  } else {
    const gold = Math.random() < 0.18;
    stars.push({ x, y: -20, vy: 90 + Math.random() * 70 + pace * 80, gold, angle: 0 });
  }
}

function step(dt) {
  ship.x += (ship.tx - ship.x) * Math.min(dt * 10, 1);
  ship.y += (ship.ty - ship.y) * Math.min(dt * 10, 1);
  const sx = ship.x * width, sy = ship.y * height;
  waveReady = Math.max(0, waveReady - dt);
  if (running) spawn(dt);
  for (const s of stars) { s.y += s.vy * dt; s.angle += dt * 2; }
  for (const m of meteors) { m.y += m.vy * dt; m.x += m.vx * dt; m.angle += m.spin * dt; }
  for (const w of waves) w.r += 520 * dt;
  for (const p of sparks) { p.x += p.vx * dt; p.y += p.vy * dt; p.vy += 120 * dt; p.life -= dt; }
  if (running) {
    stars = stars.filter((s) => {
      if (Math.hypot(s.x - sx, s.y - sy) < 30) {
        score += s.gold ? 50 : 10;
        burst(s.x, s.y, s.gold ? '#ffd36a' : '#bfe6ff', s.gold ? 24 : 12);
        updateHud();
        return false;
      }
      return s.y < height + 30;
    });
    meteors = meteors.filter((m) => {
      for (const w of waves) {
        if (Math.abs(Math.hypot(m.x - w.x, m.y - w.y) - w.r) < m.r + 8) {
          score += 5;
          burst(m.x, m.y, '#e0915a', 18);
          updateHud();
          return false;
        }
      }
      if (Math.hypot(m.x - sx, m.y - sy) < m.r + 16) {
        lives -= 1;
        burst(sx, sy, '#e5505d', 30);
        updateHud();
        if (lives <= 0) gameOver();
        return false;
      }
      return m.y < height + 40;
    });
  }
  waves = waves.filter((w) => w.r < Math.max(width, height) * 0.45);
  sparks = sparks.filter((p) => p.life > 0);
}

function drawStar(x, y, outer, inner, angle, fill) {
  ctx.save();
  ctx.translate(x, y);
  ctx.rotate(angle);
  ctx.beginPath();
  for (let i = 0; i < 10; i++) {
    const r = i % 2 ? inner : outer, a = (i * Math.PI) / 5;
    ctx.lineTo(Math.sin(a) * r, -Math.cos(a) * r);
  }
  ctx.closePath();
  ctx.fillStyle = fill;
  ctx.fill();
  ctx.restore();
}

function draw(time) {
  const sky = ctx.createLinearGradient(0, 0, 0, height);
  sky.addColorStop(0, '#0b1326');
  sky.addColorStop(0.6, '#111f40');
  sky.addColorStop(1, '#1d2f57');
  ctx.fillStyle = sky;
  ctx.fillRect(0, 0, width, height);
  const nebula = ctx.createRadialGradient(width * 0.75, height * 0.3, 0, width * 0.75, height * 0.3, width * 0.5);
  nebula.addColorStop(0, 'rgba(91, 60, 140, 0.25)');
  nebula.addColorStop(1, 'rgba(91, 60, 140, 0)');
  ctx.fillStyle = nebula;
  ctx.fillRect(0, 0, width, height);

  for (const b of backdrop) {
    const y = (b.y * height + time * 0.012 * b.z) % height;
    ctx.globalAlpha = 0.35 + 0.4 * Math.sin(time / 700 + b.phase) ** 2;
    ctx.fillStyle = '#bfe6ff';
    ctx.fillRect(b.x * width, y, b.z * 1.8, b.z * 1.8);
  }
  ctx.globalAlpha = 1;

  for (const s of stars) {
    const glow = ctx.createRadialGradient(s.x, s.y, 0, s.x, s.y, 22);
    glow.addColorStop(0, s.gold ? 'rgba(255, 211, 106, 0.6)' : 'rgba(191, 230, 255, 0.5)');
    glow.addColorStop(1, 'rgba(191, 230, 255, 0)');
    ctx.fillStyle = glow;
    ctx.fillRect(s.x - 22, s.y - 22, 44, 44);
    drawStar(s.x, s.y, s.gold ? 12 : 9, s.gold ? 5 : 4, s.angle, s.gold ? '#ffd36a' : '#f4f8ff');
  }
  for (const m of meteors) {
    ctx.save();
    ctx.translate(m.x, m.y);
    ctx.rotate(m.angle);
    ctx.beginPath();
    for (let i = 0; i < 9; i++) {
      const a = (i / 9) * Math.PI * 2, r = m.r * (0.78 + 0.22 * Math.sin(i * 2.7 + m.r));
      ctx.lineTo(Math.cos(a) * r, Math.sin(a) * r);
    }
    ctx.closePath();
    const rock = ctx.createLinearGradient(-m.r, -m.r, m.r, m.r);
    rock.addColorStop(0, '#9a7a66');
    rock.addColorStop(1, '#3e2c26');
    ctx.fillStyle = rock;
    ctx.fill();
    ctx.restore();
  }
  for (const w of waves) {
    ctx.strokeStyle = 'rgba(232, 195, 106, ' + Math.max(0, 0.8 - w.r / 500) + ')';
    ctx.lineWidth = 3;
    ctx.beginPath();
    ctx.arc(w.x, w.y, w.r, 0, Math.PI * 2);
    ctx.stroke();
  }
  for (const p of sparks) {
    ctx.globalAlpha = Math.max(p.life, 0);
    ctx.fillStyle = p.colour;
    ctx.fillRect(p.x - 1.5, p.y - 1.5, 3, 3);
  }
  ctx.globalAlpha = 1;

  // The ship: a gold arrowhead with an engine flame.
  const sx = ship.x * width, sy = ship.y * height;
  const flame = 10 + Math.sin(time / 40) * 4;
  ctx.fillStyle = 'rgba(95, 211, 255, 0.8)';
  ctx.beginPath();
  ctx.moveTo(sx - 6, sy + 12);
  ctx.lineTo(sx, sy + 12 + flame);
  ctx.lineTo(sx + 6, sy + 12);
  ctx.fill();
  const hull = ctx.createLinearGradient(sx, sy - 20, sx, sy + 14);
  hull.addColorStop(0, '#fff4d6');
  hull.addColorStop(1, '#c7801f');
  ctx.fillStyle = hull;
  ctx.beginPath();
  ctx.moveTo(sx, sy - 20);
  ctx.lineTo(sx + 16, sy + 14);
  ctx.lineTo(sx, sy + 7);
  ctx.lineTo(sx - 16, sy + 14);
  ctx.closePath();
  ctx.fill();
  if (running && waveReady === 0) {
    ctx.strokeStyle = 'rgba(232, 195, 106, 0.5)';
    ctx.lineWidth = 1;
    ctx.beginPath();
    ctx.arc(sx, sy, 26, 0, Math.PI * 2);
    ctx.stroke();
  }
}

function frame(now) {
  const dt = Math.min((now - last) / 1000, 0.05);
  last = now;
  step(dt);
  draw(now);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
log('星港 ' + serverId + ' 区 · 已连接');
