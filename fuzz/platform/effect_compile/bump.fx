// Water and glass: the picture in g_Texture0 looked up through the offsets of a bump map in g_Texture1,
// turned and scaled by g_BumpMatrix (its upper 2 x 2 part).
float4x4 g_mWorldViewProj : WORLDVIEWPROJECTION;
float4x4 g_TextureOffset1;
float4 g_cColor = {1, 1, 1, 1};
float4x4 g_BumpMatrix = {0.02, 0, 0, 0, 0, 0.02, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
texture g_Texture0;
texture g_Texture1;
sampler2D sPicture = sampler_state { Texture = <g_Texture0>; MinFilter = Linear; MagFilter = Linear; AddressU = Clamp; AddressV = Clamp; };
sampler2D sBump = sampler_state { Texture = <g_Texture1>; MinFilter = Linear; MagFilter = Linear; };

struct VS_OUT
{
    float4 pos : POSITION;
    float2 uv : TEXCOORD0;
    float2 bumpUv : TEXCOORD1;
};

VS_OUT VS(float3 pos : POSITION, float2 uv : TEXCOORD0)
{
    VS_OUT o;
    o.pos = mul(float4(pos, 1), g_mWorldViewProj);
    o.uv = uv;
    o.bumpUv = mul(float4(uv, 1, 0), g_TextureOffset1).xy;
    return o;
}

float4 PS(float2 uv : TEXCOORD0, float2 bumpUv : TEXCOORD1) : COLOR0
{
    float2 bump = tex2D(sBump, bumpUv).rg * 2.0 - 1.0;
    float2 offset = mul(float4(bump, 0, 0), g_BumpMatrix).xy;
    return tex2D(sPicture, uv + offset) * g_cColor;
}

technique Bump
{
    pass P0
    {
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PS();
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
    }
}
