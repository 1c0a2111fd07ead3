// The route table. Pages load on first use, as do header slot components;
// the frames are part of the entry script. A record without a name is a
// frame whose children render inside it.
import type { RouteRecordRaw } from 'vue-router'
import * as slots from '@/core/frames/header-slots'
import Content from '@/core/frames/Content.vue'
import Layout from '@/core/frames/Layout.vue'
import User from '@/core/frames/User.vue'
import { checkChatId, guardChain, prepareModels, requireSignIn, tourHold } from './guards'

const hidden = { tabbarShow: false } as const
const communityMineTab = { name: 'community', query: { mine: '1' } }

/** Chat pages: the start page's tab frame excluded. */
const chatRoutes: RouteRecordRaw = {
  path: 'chat',
  component: () => import('@/chat/pages/Chat.vue'),
  meta: { left: slots.Back, ...hidden, guard: prepareModels },
  children: [
    { path: '', redirect: { name: 'home' } },
    {
      path: 'new',
      name: 'chatNew',
      component: () => import('@/chat/pages/New.vue'),
      meta: { title: '新的会话', guard: requireSignIn },
    },
    {
      path: ':uuid+',
      meta: { guard: guardChain([requireSignIn, checkChatId]) },
      children: [
        {
          path: '',
          name: 'chat',
          component: () => import('@/chat/pages/chat/Content.vue'),
          meta: { right: slots.ChatMore },
        },
        {
          path: 'edit',
          name: 'chatEdit',
          component: () => import('@/chat/pages/Edit.vue'),
          meta: { title: '会话设置', right: slots.DeleteChat },
        },
      ],
    },
  ],
}

const paintingRoutes: RouteRecordRaw[] = [
  {
    path: 'painting',
    name: 'painting',
    component: () => import('@/painting/pages/Painting.vue'),
    meta: { title: 'AI 绘图', left: slots.MyGeneration },
  },
  {
    path: 'painting/mine',
    name: 'paintingMine',
    component: () => import('@/painting/pages/Mine.vue'),
    meta: {
      title: '我的生成',
      left: slots.Back,
      ...hidden,
      breakPoint: 'lg',
      greaterNext: { name: 'painting', query: { work: '1' } },
      guard: requireSignIn,
    },
  },
  {
    path: 'painting/square',
    name: 'paintingSquare',
    component: () => import('@/painting/pages/Forum.vue'),
    meta: { title: 'AI 广场', left: slots.Back, ...hidden, breakPoint: 'lg', greaterNext: { name: 'painting' } },
  },
  {
    path: 'painting/:id',
    name: 'paintingGenerate',
    component: () => import('@/painting/pages/Generate.vue'),
    meta: { left: slots.Back, right: slots.PaintingHistory, ...hidden },
  },
]

const creationRoutes: RouteRecordRaw[] = [
  {
    path: 'creation',
    name: 'creation',
    component: () => import('@/painting/pages/creation/Creation.vue'),
    meta: { title: 'AI 创作', left: slots.Community },
  },
  {
    path: 'creation/:id',
    name: 'creationGenerate',
    component: () => import('@/painting/pages/creation/Generate.vue'),
    meta: { left: slots.Back, right: slots.Example, ...hidden },
  },
]

const communityRoutes: RouteRecordRaw = {
  path: 'community',
  meta: { ...hidden, guard: prepareModels },
  children: [
    {
      path: '',
      name: 'community',
      component: () => import('@/presets/pages/Community.vue'),
      meta: { smallerNext: { name: 'communitySquare' } },
    },
    {
      path: 'square',
      name: 'communitySquare',
      component: () => import('@/presets/pages/Square.vue'),
      meta: { title: 'TINUVO 社区', left: slots.Back, right: slots.CommunityMine, greaterNext: { name: 'community' } },
    },
    {
      path: 'mine',
      meta: { guard: requireSignIn },
      children: [
        {
          path: '',
          name: 'communityMine',
          component: () => import('@/presets/pages/Mine.vue'),
          meta: { title: '我的预设', left: slots.Back, greaterNext: communityMineTab },
        },
        {
          path: 'create',
          name: 'communityCreate',
          component: () => import('@/presets/pages/Create.vue'),
          meta: { title: '创建预设', left: slots.Back, greaterNext: communityMineTab },
        },
        {
          path: ':id+',
          name: 'communityEdit',
          component: () => import('@/presets/pages/Edit.vue'),
          meta: {
            title: '编辑预设',
            left: slots.Back,
            right: slots.CommunityMineDelete,
            greaterNext: communityMineTab,
          },
        },
      ],
    },
  ],
}

/** Pages of the tab-bar frame. */
const contentRoutes: RouteRecordRaw[] = [
  {
    path: '',
    name: 'home',
    component: () => import('@/chat/pages/Home.vue'),
    meta: { title: 'TINUVO', left: slots.AddChat, guard: prepareModels },
  },
  chatRoutes,
  ...creationRoutes,
  ...paintingRoutes,
  communityRoutes,
  {
    path: 'mine',
    name: 'mine',
    component: () => import('@/core/account/pages/Mine.vue'),
    meta: { title: '', right: slots.UserSetting, headerTransparent: true, greaterNext: { name: 'user' } },
  },
]

/** Settings pages: inside the header frame, never with the tab bar. */
const settingRoutes: RouteRecordRaw = {
  path: 'setting',
  meta: { left: slots.Back, ...hidden },
  children: [
    {
      path: '',
      name: 'setting',
      component: () => import('@/core/settings/pages/Setting.vue'),
      meta: { title: '设置', greaterNext: { name: 'user' } },
    },
    {
      path: 'invitation',
      meta: { greaterNext: { name: 'userInvitation' }, guard: requireSignIn },
      children: [
        {
          path: '',
          name: 'mineInvitation',
          component: () => import('@/core/account/pages/invitation/Invitation.vue'),
          meta: { title: '我的邀请人' },
        },
        {
          path: 'bind',
          name: 'mineInvitationBind',
          component: () => import('@/core/account/pages/invitation/Bind.vue'),
          meta: { title: '绑定邀请人' },
        },
      ],
    },
    {
      path: 'theme',
      name: 'theme',
      component: () => import('@/core/settings/pages/Theme.vue'),
      meta: { title: '颜色主题', greaterNext: { name: 'home' } },
    },
    {
      path: 'about',
      name: 'about',
      component: () => import('@/core/settings/pages/About.vue'),
      meta: { title: '关于', greaterNext: { name: 'userSupport' } },
    },
  ],
}

const userRoutes: RouteRecordRaw = {
  path: 'user',
  name: 'user',
  component: User,
  redirect: { name: 'userProfile' },
  meta: { ...hidden },
  children: [
    {
      path: 'profile',
      name: 'userProfile',
      component: () => import('@/core/account/pages/Profile.vue'),
      meta: { title: '个人资料', left: slots.Back, guard: requireSignIn },
    },
    {
      path: 'collect',
      meta: { left: slots.Back, guard: requireSignIn },
      children: [
        {
          path: '',
          name: 'userCollect',
          component: () => import('@/chat/pages/collect/Collect.vue'),
          meta: { title: '对话收藏' },
        },
        {
          path: ':id',
          name: 'userCollectDetail',
          component: () => import('@/chat/pages/collect/Detail.vue'),
          meta: { title: '对话内容', right: slots.Share },
        },
      ],
    },
    {
      path: 'bind',
      name: 'userBind',
      component: () => import('@/core/account/pages/Bind.vue'),
      meta: { smallerNext: { name: 'setting' }, guard: requireSignIn },
    },
    {
      path: 'invitation',
      name: 'userInvitation',
      component: () => import('@/core/account/pages/Invitation.vue'),
      meta: { title: '我的邀请', left: slots.Back, guard: requireSignIn },
    },
    {
      path: 'support',
      name: 'userSupport',
      component: () => import('@/core/settings/pages/Support.vue'),
      meta: { smallerNext: { name: 'setting' } },
    },
  ],
}

export const routes: RouteRecordRaw[] = [
  {
    path: '/',
    component: Layout,
    meta: { guard: tourHold },
    children: [
      { path: '', component: Content, children: contentRoutes },
      settingRoutes,
      userRoutes,
    ],
  },
  {
    path: '/login',
    name: 'login',
    component: () => import('@/core/account/pages/Login.vue'),
    meta: { ...hidden, greaterNext: { name: 'home' } },
  },
  {
    path: '/:pathMatch(.*)*',
    name: '404',
    component: () => import('@/core/frames/NotFound.vue'),
    meta: hidden,
  },
]
