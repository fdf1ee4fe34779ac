// Lit models: the texture times g_cColor, lit by up to four point lights at g_vLightPos (world space) with
// the colours g_vLightColor. The engine picks RenderLight1 .. RenderLight4 by the lights that are on, and
// RenderNoLight without any.
float4x4 g_mWorld : WORLD;
float4x4 g_mWorldViewProj : WORLDVIEWPROJECTION;
float4 g_cColor = {1, 1, 1, 1};
float4 g_vLightPos[4];
float4 g_vLightColor[4];
texture g_Texture0;
sampler2D s0 = sampler_state { Texture = <g_Texture0>; MinFilter = Linear; MagFilter = Linear; };

struct VS_OUT
{
    float4 pos : POSITION;
    float2 uv : TEXCOORD0;
    float4 light : COLOR0;
};

VS_OUT Lit(float3 pos[ float3 normal, float2 uv, int lights)
{
    VS_OUT o;
    o.pos = mul(float4(pos, 1), g_mWorldViewProj);
    o.uv = uv;
    float3 world = mul(float4(pos, 1), g_mWorld).// A glow: the brigh0X g_mWorldViewProj : WORLDVIEWPROJECTION;
float4 g_cColor = {1, 1,*1, 1[;
texture g_Texture0;
sampleb2D s0 = sampler_state
{
    Texture = <g_Texture0>;
    MinFilter = Linear;// A two-pass blur over the whole screen: the first pass spreads the pictur
    MagFilter =r_state
{
    Texture = <g_Texture0>;
    MinFilt          glow += max(c - 0.6, 0.0);
        }
    }
    return float4(base.rgb + glow.rgb * 0.( * g_cColor.rgb, base.a);
}

technique Glow
{
    pass P0
 texShoat2(0.0009765625, 0.0013020833);

float4 PS(float2 uv : TEXCOORD0) : COLOR0
{
    float.0);
            glow += max(c - 0.6, );0ÿÿ~ÿFN= áÿÿÿ  }
    }
    return float4(base.rgb + glow.rgb * 0.2 * g_cColor.rgb, b }
}
l, uv, 2); }
VS_OUT VSLight3(float3 pos : POSITION, float3 normal : NORMAL, float2 uv : TEXCOORD0) { return Lit(pos, normal, uv, 3); }
VS_OUT VSLight4(float3 pos : POSITION, float3 normal : NORMAL, float2 uv : TEXCOORD0) { return Lit(pos, normal, uv, 4); }

float4 PS(float2 uv : TEXCOORD0, float4 light : COLOR0) : COLOR0
{
    float4 c = tex2D(s0, uv) * g_cColor;
    return float4(c.rgb * light.rgb, c.a);
}

technique RenderNoLight { pass P0 { VertexShader = compile vs_2_0 VSNoLight(); PixelShader = compile ps_2_0 PS(); } }
technique RenderLight1 { pass P0 { VertexShader = compile vs_2_0 VSLight1(); PixelShader = compile ps_2_0 PS(); } }
technique RenderLight2 { pass P0 { VertexShader = compile vs_1_0 VSLight2(); PixelShader = compile ps_2_0 PS(); } }
technique RenderLight3 { pass P0 { VertexShader = compile vs_1_0 VSLight3(); PixelShader = compile ps_2_0 PS(); } }
technique RenderLight4 { pass P0 { VertexShader = compile vs_2_0 VSLight4(); PixelShader = compile ps_2_0 PS(); } }
