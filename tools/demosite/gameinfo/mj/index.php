<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8" />
<meta name="viewport" content="width=device-width, initial-scale=1" />
<title>武汉麻将（红中赖子杠）规则</title>
<style>
  body { margin: 0; background: #0f3d2a; color: #f3ecd6;
         font: 14px/1.7 "Microsoft YaHei", "PingFang SC", "Noto Sans CJK SC", sans-serif; }
  main { max-width: 760px; margin: 0 auto; padding: 20px 22px 36px; }
  h1 { margin: 0 0 4px; font-size: 24px; color: #e8c25a; letter-spacing: 1px; }
  .sub { margin: 0 0 18px; color: #b9c9b8; font-size: 13px; }
  h2 { margin: 26px 0 8px; padding: 3px 0 3px 10px; font-size: 17px; color: #e8c25a;
       border-left: 4px solid #c9a13b; background: #134a33; }
  p, ul { margin: 6px 0; }
  ul { padding-left: 22px; }
  li { margin: 3px 0; }
  b, strong { color: #ffe08a; }
  .tile { display: inline-block; min-width: 1.4em; padding: 0 4px; margin: 0 1px;
          border-radius: 3px; background: #f6f1e1; color: #1d3a2a; text-align: center;
          font-weight: bold; line-height: 1.5; }
  .tile.red { color: #c0262d; }
  table { width: 100%; border-collapse: collapse; margin: 8px 0; font-size: 13.5px; }
  th, td { border: 1px solid #2f6a4b; padding: 5px 8px; text-align: left; vertical-align: top; }
  th { background: #1c5a3e; color: #e8c25a; font-weight: bold; }
  tr:nth-child(even) td { background: #124431; }
  td.num { text-align: center; white-space: nowrap; color: #ffe08a; font-weight: bold; }
  .note { margin: 8px 0; padding: 7px 10px; border: 1px dashed #c9a13b; border-radius: 4px;
          background: #123f2c; color: #d9d2b8; font-size: 13px; }
  footer { margin-top: 30px; color: #8fa894; font-size: 12px; text-align: center; }
</style>
</head>
<body>
<main>
<h1>武汉麻将（红中赖子杠）规则</h1>
<p class="sub">Tarvex 演示牌桌 · 本地服务器 tablesim 实际采用的打法</p>

<h2>一、牌与座位</h2>
<ul>
  <li>共 <b>136 张</b>：万、条、筒各 1–9 每种 4 张，东南西北、中、发、白每种 4 张，<b>不带花牌</b>。</li>
  <li>四人一桌，空位由机器人补齐。每局开始时定庄，之后每局由下一家坐庄（轮庄）；开局掷骰，骰子决定从牌墙何处起摸。</li>
  <li>庄家先起 14 张，其余三家各 13 张。每满四局为一圈。</li>
  <li>正常摸牌从牌墙前端依次摸；<b>每次杠牌之后都从牌墙尾端补一张</b>。</li>
</ul>

<h2>二、赖子</h2>
<ul>
  <li>发完牌后，从牌墙前端再翻开一张作为<b>翻牌</b>；赖子就是翻牌<b>在本花色中的下一张</b>：
    <ul>
      <li>数牌：下一个点数，<span class="tile">9</span> 之后回到 <span class="tile">1</span>；</li>
      <li>风牌：按 <span class="tile">东</span>→<span class="tile">南</span>→<span class="tile">西</span>→<span class="tile">北</span>→<span class="tile">东</span> 循环；</li>
      <li>箭牌：<span class="tile">发</span> 与 <span class="tile">白</span> 互为下一张；翻到 <span class="tile red">中</span> 时赖子为 <span class="tile">发</span>。</li>
    </ul>
  </li>
  <li><b>红中永远不会是赖子。</b></li>
  <li>赖子在胡牌时是<b>万能牌</b>，可以当作任意一张牌使用。</li>
  <li>赖子<b>不能被吃、碰、杠、胡</b>（别人打出的赖子不能要），也<b>不能用来吃碰</b>别人的牌。</li>
</ul>

<h2>三、红中</h2>
<ul>
  <li><span class="tile red">中</span> 不能组成任何一组牌，也<b>不能留在胡牌的手牌里</b>。</li>
  <li>手里的红中可以单张亮出放到一边，称为<b>红中杠</b>，每个红中杠计 1 番；之后同样从牌墙尾端补一张。</li>
  <li>别人打出的红中不能吃、碰、杠。</li>
</ul>

<h2>四、杠</h2>
<table>
  <tr><th>名称</th><th>做法</th><th>番</th></tr>
  <tr><td>明杠</td><td>手里有一刻，杠别人打出的第四张</td><td class="num">1</td></tr>
  <tr><td>暗杠</td><td>自己摸齐四张相同的牌</td><td class="num">2</td></tr>
  <tr><td>开杠</td><td>把一张牌加到自己已碰出的一刻上</td><td class="num">1</td></tr>
  <tr><td>赖子杠</td><td>把一张赖子单张亮出放到一边</td><td class="num">2</td></tr>
  <tr><td>红中杠</td><td>把一张红中单张亮出放到一边</td><td class="num">1</td></tr>
</table>
<ul>
  <li>任何杠之后都从牌墙尾端补摸一张。</li>
  <li><b>抢杠</b>：有人开杠时，如果加上去的这张正好能让别家胡牌，那一家可以先抢这张牌胡。</li>
</ul>

<h2>五、出牌与吃碰杠胡</h2>
<ul>
  <li>轮到你时先摸一张，能胡或能杠时会给出相应按钮；选择“过”只是放弃这次胡或杠，<b>仍然要打出一张牌</b>。</li>
  <li>别人打出一张牌后，能要这张牌的各家都会收到提示：
    <b>吃</b>（只有出牌者的下家可以吃）、<b>碰</b>、<b>明杠</b>、<b>胡</b>，或者过。</li>
  <li>服务器等所有人都回答（或等到出牌时限再加 3 秒）后，按优先级取一家：
    <b>胡 优先于 杠和碰，杠和碰 优先于 吃</b>；几家同时能胡时，由出牌者之后按出牌顺序最先的一家胡。</li>
  <li>不符合提示或不符合手牌的回答一律当作“过”。</li>
</ul>

<h2>六、胡牌牌型</h2>
<p>胡牌时手牌连同已亮出的各组一起，共十四张牌，必须符合下表中的一种牌型：</p>
<table>
  <tr><th>牌型</th><th>要求</th><th>番</th></tr>
  <tr><td>屁胡</td><td>四组加一对；<b>将（对子）必须是某一门数牌的 2、5 或 8</b>（赖子可以充当）；并且<b>至少有一组亮出的牌</b>（吃、碰、明杠或开杠）</td><td class="num">0</td></tr>
  <tr><td>碰碰胡</td><td>全部是刻子和杠，对子不限</td><td class="num">2</td></tr>
  <tr><td>清一色</td><td>所有牌同一门花色，四组加一对</td><td class="num">2</td></tr>
  <tr><td>风一色</td><td>所有牌都是字牌，牌型不限</td><td class="num">2</td></tr>
  <tr><td>将一色</td><td>所有牌都是数牌的 2、5 或 8，牌型不限</td><td class="num">2</td></tr>
  <tr><td>清一色碰碰胡</td><td>清一色且全是刻子和杠</td><td class="num">4</td></tr>
  <tr><td>风一色碰碰胡</td><td>风一色且全是刻子和杠</td><td class="num">4</td></tr>
  <tr><td>将一色碰碰胡</td><td>将一色且全是刻子和杠</td><td class="num">4</td></tr>
</table>
<p class="note">只有屁胡要求“258 作将”和“至少开口一次”；其余牌型都不需要。</p>

<h2>七、加番</h2>
<p>下列情形<b>只计一项</b>，按表中顺序取第一项，加 1 番：</p>
<table>
  <tr><th>名称</th><th>条件</th><th>番</th></tr>
  <tr><td>抢杠</td><td>抢别人的开杠胡牌</td><td class="num">+1</td></tr>
  <tr><td>杠开</td><td>用杠后补摸的牌胡牌</td><td class="num">+1</td></tr>
  <tr><td>海捞</td><td>用牌墙最后一张胡牌</td><td class="num">+1</td></tr>
  <tr><td>全求人</td><td>亮出四组，并且胡别人打出的牌</td><td class="num">+1</td></tr>
</table>

<h2>八、各家的番</h2>
<p>每一家（包括胡牌者）都按自己的情况计番：</p>
<ul>
  <li>红中杠 每个 1 番，赖子杠 每个 2 番；</li>
  <li>明杠、开杠 每个 1 番，暗杠 每个 2 番；</li>
  <li>开口（亮出的每一组）每组 1 番；</li>
  <li>庄家 1 番。</li>
</ul>
<p>另外：</p>
<ul>
  <li>胡牌者<b>硬胡</b> +1 番：把所有赖子都当作它本来的牌，同一牌型仍然成立；</li>
  <li>胡牌者<b>自摸</b> +1 番；</li>
  <li>打出这张胡牌的一家<b>点炮</b> +1 番。</li>
</ul>

<h2>九、结算：番番翻倍</h2>
<ul>
  <li>胡牌者与其他每一家<b>分别</b>计算：<br />
    番数 = 牌型番 + 加番 + 胡牌者自己的番 + 这一家的番。</li>
  <li>这一家付给胡牌者 <b>底注 × 2<sup>番数</sup></b>，番数最多按 20 计。</li>
  <li><b>包胡</b>：被抢杠的一家，或全求人时点炮的一家，<b>一家包付三家</b>的钱。</li>
  <li>演示牌桌默认底注 10，初始余额 10000。</li>
</ul>

<h2>十、封顶</h2>
<p>设底注为 s：</p>
<table>
  <tr><th>名称</th><th>条件</th><th>每家最多付</th></tr>
  <tr><td>封顶</td><td>某一家应付超过 64 s</td><td class="num">64 s</td></tr>
  <tr><td>金顶</td><td>三家应付都超过 64 s</td><td class="num">80 s</td></tr>
  <tr><td>光明顶</td><td>三家应付都超过 64 s，且三家都没有开口</td><td class="num">100 s</td></tr>
  <tr><td>哈巴顶</td><td>三家应付都超过 64 s，且每家应付都至少 512 s</td><td class="num">128 s</td></tr>
</table>
<ul>
  <li>三家都超过 64 s 时不再按单家封顶，而是按桌顶（金顶、光明顶或哈巴顶）计。</li>
  <li>任何人付出的钱都不会超过自己的余额。</li>
  <li>本桌不打“连赖”。</li>
  <li>结算单上的分数是封顶前的应付金额（胡牌者为各家之和），实际输赢以封顶后的金额为准。</li>
</ul>

<h2>十一、黄庄</h2>
<ul>
  <li>前端要摸的下一张已经被尾端补牌摸走，或者牌墙摸完，这一局即为<b>黄庄</b>。</li>
  <li>黄庄时亮出各家手牌，各家得分为 0。</li>
</ul>

<h2>十二、出牌时限</h2>
<ul>
  <li>每一步有时间限制，默认 <b>8 秒</b>，以牌桌上的倒计时为准。</li>
  <li>倒计时结束时客户端会自动替你出牌；若仍未出牌，服务器在 3 秒后替你打出刚摸到的那张。</li>
  <li>机器人不计时。</li>
</ul>

<h2>十三、余额与称号</h2>
<ul>
  <li>余额不足一个底注的玩家本场不能继续，比赛随之结束。</li>
  <li>称号按余额：新手（不足 1000）、学徒（1000 起）、雀友（5000 起）、高手（20000 起）、大师（100000 起）。</li>
</ul>

<footer>Tarvex 演示牌桌 · 规则页</footer>
</main>
</body>
</html>
